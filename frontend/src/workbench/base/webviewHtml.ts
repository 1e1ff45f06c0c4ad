// How a view's page is written into its frame: the theme's style sheet right after "<head>" and
// the frame script, carrying the page's own nonce, right after "<body>". Both are matched exactly,
// so a page writes them without attributes.

/** The value of the first `nonce` attribute written with double quotes; empty if none. */
export function pageNonce(html: string): string {
  return /\snonce="([^"]*)"/.exec(html)?.[1] ?? '';
}

function insertAfter(text: string, mark: string, insertion: string): string {
  const at = text.indexOf(mark);
  if (at < 0) return text;
  const end = at + mark.length;
  return text.slice(0, end) + insertion + text.slice(end);
}

export function framePage(html: string, origin: string, frameScript: string): string {
  const nonce = pageNonce(html);
  const withTheme = insertAfter(html, '<head>', `\n  <link rel="stylesheet" href="${origin}/theme.css">`);
  return insertAfter(withTheme, '<body>', `\n  <script nonce="${nonce}">${frameScript}</script>`);
}
