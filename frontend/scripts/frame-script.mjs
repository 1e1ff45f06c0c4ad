// The script that every view frame runs first, bundled once into one text: the workbench script
// carries that text (as WEBVIEW_FRAME_SCRIPT) and the page's content security policy allows exactly
// it, by its hash. Frames inherit the page's policy, so nothing else inline runs in them.
import * as esbuild from 'esbuild';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

export const HASH_PLACEHOLDER = "'webview-frame-script'";

/** `{ text, source }`: the script's text, and its hash as a policy source ('sha256-…'). */
export async function webviewFrameScript(root) {
  const result = await esbuild.build({
    stdin: {
      contents: "import { frameMain } from './webviewFrameScript';\nframeMain();\n",
      resolveDir: join(root, 'src/workbench/browser'),
      loader: 'ts',
    },
    bundle: true,
    format: 'iife',
    target: 'es2022',
    platform: 'browser',
    minify: true,
    legalComments: 'none',
    write: false,
    logLevel: 'warning',
  });
  const text = result.outputFiles[0].text.trim();
  // Spliced into a page between <script> tags, so it must not be able to end the element early.
  if (/<\/script|<!--/i.test(text)) throw new Error('The frame script holds text that would end its element.');
  return { text, source: `'sha256-${createHash('sha256').update(text).digest('base64')}'` };
}

/** The esbuild `define` that gives the bundle the frame script's text. */
export const frameScriptDefine = (frame) => ({ WEBVIEW_FRAME_SCRIPT: JSON.stringify(frame.text) });
