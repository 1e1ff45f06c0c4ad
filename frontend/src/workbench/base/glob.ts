// Glob patterns as regular expressions, tested against relative paths written with "/". Written
// here rather than taken from a glob library: the workbench needs exactly these few rules (no
// character classes, braces that may hold "/"), and the watchers depend on them.

const ESCAPED = new Set(['.', '+', '^', '$', '(', ')', '|', '[', ']', '\\']);

/**
 * "**" + "/" is any number of whole leading segments; "**" any characters; "*" any characters
 * of one segment; "?" one such character; "{a,b}" alternatives. Anchored, letter case ignored.
 */
export function globToRegExp(glob: string): RegExp {
  let source = '';
  let openGroups = 0;
  for (let i = 0; i < glob.length; i++) {
    const character = glob[i];
    if (character === '*' && glob[i + 1] === '*') {
      if (glob[i + 2] === '/') {
        source += '(?:.*/)?';
        i += 2;
      } else {
        source += '.*';
        i += 1;
      }
    } else if (character === '*') {
      source += '[^/]*';
    } else if (character === '?') {
      source += '[^/]';
    } else if (character === '{') {
      source += '(?:';
      openGroups++;
    } else if (character === ',' && openGroups > 0) {
      source += '|';
    } else if (character === '}' && openGroups > 0) {
      source += ')';
      openGroups--;
    } else if (ESCAPED.has(character)) {
      source += `\\${character}`;
    } else {
      source += character;
    }
  }
  // A group left open is closed at the end, so that the expression stays valid.
  source += ')'.repeat(openGroups);
  return new RegExp(`^${source}$`, 'is');
}
