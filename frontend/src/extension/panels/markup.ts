// Page markup written as values: every text and attribute value is escaped on the way in, so no
// text, whatever it holds, can end an element, add an attribute or pass for the page's nonce.

/** Markup that is already safe to write, made by `element` and `lines`. */
export class Markup {
  private constructor(readonly html: string) {}

  /** For this module's own results only; outside text never comes through here. */
  static trusted(html: string): Markup {
    return new Markup(html);
  }

  toString(): string {
    return this.html;
  }
}

export type Child = Markup | string | number | false | null | undefined | readonly Child[];

/** Attribute values: a text or number is written, `true` writes the bare name, `false` and none leave it out. */
export type Attributes = Readonly<Record<string, string | number | boolean | null | undefined>>;

const VOID_ELEMENTS = new Set(['meta', 'link', 'input', 'img', 'br']);
const NAME = /^[a-zA-Z][a-zA-Z0-9:-]*$/;

const ESCAPES: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/**
 * Escapes a text for element content and double-quoted attribute values alike. Double quotes are
 * escaped in content too: the workbench finds a page's nonce by the first `nonce="` it sees.
 */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (character) => ESCAPES[character]);
}

function checkedName(name: string): string {
  if (!NAME.test(name)) throw new Error(`${name} is not a name for page markup.`);
  return name;
}

function written(child: Child): string {
  if (child instanceof Markup) return child.html;
  if (Array.isArray(child)) return (child as readonly Child[]).map(written).join('');
  if (child === false || child === null || child === undefined) return '';
  return escapeHtml(String(child));
}

function attributeText(attributes: Attributes): string {
  return Object.entries(attributes)
    .map(([name, value]) => {
      if (value === false || value === null || value === undefined) return '';
      if (value === true) return ` ${checkedName(name)}`;
      return ` ${checkedName(name)}="${escapeHtml(String(value))}"`;
    })
    .join('');
}

/** One element with its attributes and children; void elements take no children. */
export function element(tag: string, attributes: Attributes = {}, ...children: Child[]): Markup {
  const name = checkedName(tag);
  const open = `<${name}${attributeText(attributes)}>`;
  if (VOID_ELEMENTS.has(name)) {
    if (children.length > 0) throw new Error(`A ${name} element holds nothing.`);
    return Markup.trusted(open);
  }
  return Markup.trusted(`${open}${written(children)}</${name}>`);
}

/** Children side by side, each on a line of its own. */
export function lines(...children: Child[]): Markup {
  return Markup.trusted(
    children
      .map(written)
      .filter((html) => html !== '')
      .join('\n'),
  );
}
