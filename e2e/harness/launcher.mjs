// A stand-in for the system's browser and file viewer: a desktop entry that is the default for
// web links and text files and records each address or path it is asked to open. Pass its `env`
// to the application; `opened()` gives what was launched, oldest first.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function fakeLauncher(scratch) {
  const dir = mkdtempSync(join(scratch, 'launcher-'));
  const record = join(dir, 'opened.txt');
  const script = join(dir, 'open.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(dir, 'data', 'applications'), { recursive: true });
  const types = ['x-scheme-handler/https', 'x-scheme-handler/http', 'x-scheme-handler/mailto', 'text/plain', 'text/csv', 'image/png'];
  writeFileSync(join(dir, 'data', 'applications', 'korvane-test-open.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test opener\nExec=${script} %u\nMimeType=${types.join(';')};\nNoDisplay=true\n`);
  mkdirSync(join(dir, 'config'), { recursive: true });
  writeFileSync(join(dir, 'config', 'mimeapps.list'),
    `[Default Applications]\n${types.map((t) => `${t}=korvane-test-open.desktop`).join('\n')}\n`);
  return {
    env: { XDG_DATA_DIRS: `${join(dir, 'data')}:/usr/share`, XDG_CONFIG_DIRS: join(dir, 'config') },
    opened: () => (existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter(Boolean) : []),
  };
}
