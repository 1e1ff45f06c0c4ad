// How a view's page is written into its frame: the theme's and the icons' style sheets right after
// "<head>", and the frame script, carrying the page's own nonce and its document's settings, right
// after "<body>". Both are matched exactly, so a page writes them without attributes.

/** The value of the first `nonce` attribute written with double quotes; empty if none. */
export function pageNonce(html: string): string {
  return /\snonce="([^"]*)"/.exec(html)?.[1] ?? '';
}

/** Text as a double-quoted attribute value reads it back. */
export function attributeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function insertAfter(text: string, mark: string, insertion: string): string {
  const at = text.indexOf(mark);
  if (at < 0) return text;
  const end = at + mark.length;
  return text.slice(0, end) + insertion + text.slice(end);
}

/**
 * The page with the injections. `frameScript` goes in unchanged (the workbench's policy allows it
 * by its hash); `settings`, the frame's settings as JSON text, go on its element's `attribute`.
 */
export function framePage(html: string, origin: string, frameScript: string, attribute: string, settings: string): string {
  // As the page wrote it: already attribute text, and without a double quote.
  const nonce = pageNonce(html);
  const withTheme = insertAfter(
    html,
    '<head>',
    `\n  <link rel="stylesheet" href="${origin}/theme.css">\n  <link rel="stylesheet" href="${origin}/codicon.css">`,
  );
  return insertAfter(withTheme, '<body>', `\n  <script nonce="${nonce}" ${attribute}="${attributeText(settings)}">${frameScript}</script>`);
}
