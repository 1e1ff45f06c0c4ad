// Icons and colours named by theme ids, as the extension gives them.

export class ThemeColor {
  constructor(readonly id: string) {}
}

export class ThemeIcon {
  static readonly File = new ThemeIcon('file');
  static readonly Folder = new ThemeIcon('folder');

  constructor(
    readonly id: string,
    readonly color?: ThemeColor,
  ) {}
}

/** The custom property of a theme colour id: `charts.red` is `var(--vscode-charts-red)`. */
export function themeColorVariable(id: string): string {
  return `var(--vscode-${id.replace('.', '-')})`;
}
