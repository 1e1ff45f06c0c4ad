// Locations as URIs, in VS Code's form. The path is kept decoded, with "/" separators; `file`
// URIs turn to and from paths by the host platform's rules (base/paths).
import { pathRules } from './paths';

export interface UriComponents {
  scheme: string;
  authority?: string;
  path?: string;
  query?: string;
  fragment?: string;
}

export interface UriChange {
  scheme?: string;
  authority?: string | null;
  path?: string | null;
  query?: string | null;
  fragment?: string | null;
}

const URI_FORM = /^([A-Za-z][A-Za-z0-9+.-]*):(?:\/\/([^/?#]*))?([^?#]*)(?:\?([^#]*))?(?:#(.*))?$/s;
const DRIVE_SEGMENT = /^[A-Za-z]:$/;
const DRIVE_PATH = /^\/[A-Za-z]:/;

export class Uri {
  /** A `file` URI of a path, normalized by the platform's rules. */
  static file(path: string): Uri {
    const rules = pathRules();
    let written = rules.normalize(path);
    if (rules.sep === '\\') written = written.replace(/\\/g, '/');
    if (!written.startsWith('/')) written = `/${written}`;
    return new Uri('file', '', written, '', '');
  }

  /** Parses a URI text; a text without the URI form is taken as a file path. */
  static parse(text: string): Uri {
    const match = URI_FORM.exec(text);
    if (!match) return Uri.file(text);
    const [, scheme, authority = '', path, query = '', fragment = ''] = match;
    let decoded: string;
    try {
      decoded = decodeURIComponent(path);
    } catch {
      throw new Error(`The address ${text} has a malformed escape in its path.`);
    }
    return new Uri(scheme.toLowerCase(), authority, decoded, query, fragment);
  }

  static from(components: UriComponents): Uri {
    return new Uri(
      String(components.scheme ?? ''),
      components.authority ?? '',
      components.path ?? '',
      components.query ?? '',
      components.fragment ?? '',
    );
  }

  static joinPath(base: Uri, ...segments: string[]): Uri {
    if (base.scheme === 'file') return Uri.file(pathRules().join(base.fsPath, ...segments));
    const path = base.path.endsWith('/') ? base.path.slice(0, -1) : base.path;
    return base.with({ path: [path, ...segments].join('/') });
  }

  private constructor(
    readonly scheme: string,
    readonly authority: string,
    readonly path: string,
    readonly query: string,
    readonly fragment: string,
  ) {
    Object.freeze(this);
  }

  /** The path on the host: on Windows without the "/" before a drive and with "\" separators. */
  get fsPath(): string {
    if (pathRules().sep !== '\\') return this.path;
    const path = DRIVE_PATH.test(this.path) ? this.path.slice(1) : this.path;
    return path.replace(/\//g, '\\');
  }

  with(change: UriChange): Uri {
    const pick = (value: string | null | undefined, old: string) => (value === undefined ? old : (value ?? ''));
    return new Uri(
      change.scheme ?? this.scheme,
      pick(change.authority, this.authority),
      pick(change.path, this.path),
      pick(change.query, this.query),
      pick(change.fragment, this.fragment),
    );
  }

  toString(): string {
    let text = `${this.scheme}:`;
    if (this.authority || this.scheme === 'file' || this.scheme === 'http' || this.scheme === 'https') {
      text += `//${this.authority}`;
    }
    text += this.path
      .split('/')
      .map((segment) => (DRIVE_SEGMENT.test(segment) ? segment : encodeURIComponent(segment)))
      .join('/');
    if (this.query) text += `?${this.query}`;
    if (this.fragment) text += `#${this.fragment}`;
    return text;
  }

  toJSON(): { scheme: string; path: string; fsPath: string } {
    return { scheme: this.scheme, path: this.path, fsPath: this.fsPath };
  }
}

/** A glob relative to a base folder. */
export class RelativePattern {
  readonly baseUri: Uri;

  constructor(
    base: Uri | string | { uri: Uri },
    readonly pattern: string,
  ) {
    if (typeof base === 'string') this.baseUri = Uri.file(base);
    else if (base instanceof Uri) this.baseUri = base;
    else this.baseUri = base.uri;
  }
}
