// Icon marks inside texts: "$(name)" or "$(name~spin)", the name made of lower-case letters,
// digits and dashes. Anything else, "$(Capital)" or "$(two words)" included, stays text. A mark
// with a backslash before it ("\$(name)") stays text too, without the backslash: that is how a
// label or message keeps a name or a helper's text that holds "$(" as it is.

export type IconTextPiece = { text: string } | { icon: string; spin: boolean };

const MARK = /(\\)?\$\(([a-z0-9-]+)(~spin)?\)/g;

export function parseIconText(text: string): IconTextPiece[] {
  const pieces: IconTextPiece[] = [];
  let pending = '';
  let last = 0;
  for (const match of text.matchAll(MARK)) {
    const start = match.index ?? 0;
    pending += text.slice(last, start);
    last = start + match[0].length;
    if (match[1]) {
      pending += match[0].slice(1);
      continue;
    }
    if (pending) pieces.push({ text: pending });
    pending = '';
    pieces.push({ icon: match[2], spin: match[3] !== undefined });
  }
  pending += text.slice(last);
  if (pending) pieces.push({ text: pending });
  return pieces;
}
