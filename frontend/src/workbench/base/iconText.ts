// Icon marks inside texts: "$(name)" or "$(name~spin)", the name made of lower-case letters,
// digits and dashes. Anything else, "$(Capital)" or "$(two words)" included, stays text.

export type IconTextPiece = { text: string } | { icon: string; spin: boolean };

const MARK = /\$\(([a-z0-9-]+)(~spin)?\)/g;

export function parseIconText(text: string): IconTextPiece[] {
  const pieces: IconTextPiece[] = [];
  let last = 0;
  for (const match of text.matchAll(MARK)) {
    const start = match.index ?? 0;
    if (start > last) pieces.push({ text: text.slice(last, start) });
    pieces.push({ icon: match[1], spin: match[2] !== undefined });
    last = start + match[0].length;
  }
  if (last < text.length) pieces.push({ text: text.slice(last) });
  return pieces;
}
