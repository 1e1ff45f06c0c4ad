// Cuts a when clause into tokens. At each position the first kind that matches is taken; a
// character where none starts (white space, a lone "=", "&" or "|", an unclosed quote) is skipped,
// so scanning never fails.

export type WhenToken =
  | { kind: 'quoted'; text: string }
  | { kind: 'operator'; text: '==' | '!=' | '&&' | '||' | '(' | ')' | '!' }
  | { kind: 'word'; text: string };

const TOKEN = /'([^']*)'|(==|!=|&&|\|\||[()!])|([^\s()!=&|']+)/y;

export function scanWhen(clause: string): WhenToken[] {
  const tokens: WhenToken[] = [];
  let position = 0;
  while (position < clause.length) {
    TOKEN.lastIndex = position;
    const match = TOKEN.exec(clause);
    if (!match) {
      position += 1;
      continue;
    }
    if (match[1] !== undefined) tokens.push({ kind: 'quoted', text: match[1] });
    else if (match[2] !== undefined) tokens.push({ kind: 'operator', text: match[2] as '==' });
    else tokens.push({ kind: 'word', text: match[3] });
    position = TOKEN.lastIndex;
  }
  return tokens;
}
