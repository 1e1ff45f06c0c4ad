// The view scripts: one bundle per view, each standing alone in its frame. A view may import
// only its own folder's modules, the views' shared library, the pure modules in src/common and
// npm packages; the workbench and the extension never reach a frame.
import { readdirSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

/** Served name (under dist/) → entry module. */
export const viewEntries = {
  webview: 'src/views/domainModel/main.ts',
  'flow-webview': 'src/views/flow/main.ts',
  'page-webview': 'src/views/page/main.ts',
  'doc-webview': 'src/views/document/main.ts',
  'security-webview': 'src/views/security/main.ts',
  'app-security-webview': 'src/views/appSecurity/main.ts',
  'board-webview': 'src/views/board/main.ts',
  'feedback-webview': 'src/views/feedback/main.ts',
  'verify-webview': 'src/views/plans/main.ts',
};

/** The style sheet's sections, in file-name order; each file begins with its heading comment. */
export function styleSections(root) {
  const folder = join(root, 'src/views/styles');
  return readdirSync(folder)
    .filter((name) => name.endsWith('.css'))
    .sort()
    .map((name) => join(folder, name));
}

/** An esbuild plugin that fails the build when a view bundles a module from outside its world. */
export function viewBoundary(root) {
  const allowed = ['src/views', 'src/common', 'node_modules'].map((folder) => join(root, folder) + sep);
  return {
    name: 'view-boundary',
    setup(build) {
      build.onLoad({ filter: /.*/ }, (args) => {
        if (!allowed.some((folder) => args.path.startsWith(folder))) {
          return { errors: [{ text: `A view script may not bundle ${relative(root, args.path)}` }] };
        }
        return undefined;
      });
    },
  };
}
