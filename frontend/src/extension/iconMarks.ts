// The workbench draws "$(name)" in quick-pick labels, notifications and the status bar as an
// icon. A name from the project or a text of qap that holds such a mark must show as it is, so it
// goes into those places with each mark kept as text.

/** The text with a backslash before every icon mark, which the workbench then shows as text. */
export function escapeIconMarks(text: string): string {
  return text.replace(/\$\([a-z0-9-]+(?:~spin)?\)/g, '\\$&');
}
