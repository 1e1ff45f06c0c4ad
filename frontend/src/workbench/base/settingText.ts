// How the settings page words a setting: its key made readable and its description made plain.

/** "qap.refreshOnSave" gives "QAP" and "Refresh On Save"; "qap.caddyfile" gives "QAP" and "Caddyfile". */
export function settingTitle(key: string): { category: string; name: string } {
  const dot = key.indexOf('.');
  const first = dot < 0 ? key : key.slice(0, dot);
  const rest = dot < 0 ? '' : key.slice(dot + 1);
  const spaced = rest.replace(/([a-z])([A-Z])/g, '$1 $2');
  return {
    category: first === 'qap' ? 'QAP' : first,
    name: spaced.charAt(0).toUpperCase() + spaced.slice(1),
  };
}

/** Markdown links become their text; backticks and asterisks go. */
export function plainDescription(markdown: string): string {
  return markdown.replace(/\[([^\]]*)\]\([^)]*\)/g, '$1').replace(/[`*]/g, '');
}
