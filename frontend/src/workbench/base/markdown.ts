// Markdown texts for tooltips. The workbench shows every tooltip as plain text.

const ESCAPED = /[\\`*_{}[\]()#+\-.!]/g;
const ESCAPE_MARK = /\\([\\`*_{}[\]()#+\-.!])/g;

export class MarkdownString {
  isTrusted = false;
  supportThemeIcons = false;

  constructor(public value = '') {}

  appendText(text: string): MarkdownString {
    this.value += text.replace(ESCAPED, '\\$&');
    return this;
  }

  appendMarkdown(text: string): MarkdownString {
    this.value += text;
    return this;
  }

  appendCodeblock(code: string): MarkdownString {
    this.value += `\n\`\`\`\n${code}\n\`\`\`\n`;
    return this;
  }
}

/** A tooltip as plain text: a text unchanged; Markdown without bold marks and escapes. */
export function plainTooltip(tooltip: unknown): string | undefined {
  if (tooltip === undefined || tooltip === null) return undefined;
  if (typeof tooltip === 'object' && typeof (tooltip as { value?: unknown }).value === 'string') {
    return (tooltip as { value: string }).value.replace(/\*\*/g, '').replace(ESCAPE_MARK, '$1');
  }
  return String(tooltip);
}
