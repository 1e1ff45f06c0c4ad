// Evaluates when clauses against a record of context keys.
//
// Grammar (tokens from whenScanner.ts):
//
//   expression  := conjunction ( "||" conjunction )*
//   conjunction := primary ( "&&" primary )*
//   primary     := "!" primary
//                | "(" expression <any one token, taken as the closing parenthesis>
//                | operand [ ( "==" | "!=" ) <any one token, or "" at the end> ]
//                | <end of clause, or a token that starts none of the above>    -> false
//   operand     := quoted text | word
//
// So "&&" binds more tightly than "||", and "!a == b" is not (a == b). Every primary is read and
// evaluated; nothing short-circuits. Tokens left after the expression are ignored. A primary at a
// token that cannot start one (a stray ")" or "&&") is false and consumes nothing, so a malformed
// clause is read without failing.
//
// Values: on the left (or alone) a quoted text gives its inside, "true" and "false" the booleans,
// a decimal number that number, any other word the key's value (nothing if absent). On the right a
// quoted text gives its inside, the name of a key its value, any other word itself as text.
// Comparisons are between texts (nothing is ""), exact and case-sensitive. A value standing alone
// is true when it is true, a number other than 0 or a non-empty text.
import { scanWhen, type WhenToken } from './whenScanner';

export type ContextRecord = Readonly<Record<string, unknown>>;

const NUMBER = /^-?\d+(\.\d+)?$/;

function hasKey(keys: ContextRecord, name: string): boolean {
  return Object.prototype.hasOwnProperty.call(keys, name);
}

function leftValue(token: WhenToken, keys: ContextRecord): unknown {
  if (token.kind === 'quoted') return token.text;
  const word = token.text;
  if (word === 'true') return true;
  if (word === 'false') return false;
  if (NUMBER.test(word)) return Number(word);
  return hasKey(keys, word) ? keys[word] : undefined;
}

function rightValue(token: WhenToken | undefined, keys: ContextRecord): unknown {
  if (!token) return '';
  if (token.kind === 'quoted') return token.text;
  return token.kind === 'word' && hasKey(keys, token.text) ? keys[token.text] : token.text;
}

function asText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

function isTruthy(value: unknown): boolean {
  if (value === true) return true;
  if (typeof value === 'number') return value !== 0;
  return typeof value === 'string' && value.length > 0;
}

class WhenParser {
  private position = 0;

  constructor(
    private readonly tokens: WhenToken[],
    private readonly keys: ContextRecord,
  ) {}

  private peekOperator(text: string): boolean {
    const token = this.tokens[this.position];
    return token?.kind === 'operator' && token.text === text;
  }

  expression(): boolean {
    let value = this.conjunction();
    while (this.peekOperator('||')) {
      this.position += 1;
      const next = this.conjunction();
      value = value || next;
    }
    return value;
  }

  private conjunction(): boolean {
    let value = this.primary();
    while (this.peekOperator('&&')) {
      this.position += 1;
      const next = this.primary();
      value = value && next;
    }
    return value;
  }

  private primary(): boolean {
    const token = this.tokens[this.position];
    if (!token) return false;
    if (token.kind === 'operator') {
      if (token.text === '!') {
        this.position += 1;
        return !this.primary();
      }
      if (token.text === '(') {
        this.position += 1;
        const value = this.expression();
        this.position += 1;
        return value;
      }
      return false;
    }
    this.position += 1;
    const left = leftValue(token, this.keys);
    const next = this.tokens[this.position];
    if (next?.kind === 'operator' && (next.text === '==' || next.text === '!=')) {
      this.position += 1;
      const right = rightValue(this.tokens[this.position], this.keys);
      this.position += 1;
      const equal = asText(left) === asText(right);
      return next.text === '==' ? equal : !equal;
    }
    return isTruthy(left);
  }
}

/** Whether the clause holds for the keys. A missing or empty clause is true. */
export function evaluateWhen(clause: string | undefined | null, keys: ContextRecord): boolean {
  if (!clause) return true;
  return new WhenParser(scanWhen(clause), keys).expression();
}
