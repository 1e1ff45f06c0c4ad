// The Debian package as a user gets it: CPack builds it from the build folder, apt would install
// it with what it depends on, and the program unpacked from it runs on the sample project.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { promisify } from 'node:util';
import { appTest, eventually } from '../harness/app-test.mjs';
import { oneAtATime } from '../harness/machineLock.mjs';
import { buildDir, sampleProject } from '../harness/paths.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const run = promisify(execFile);
const scratch = mkdtempSync(join(tmpdir(), 'korvane-package-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const unpacked = join(scratch, 'root');
const project = join(scratch, 'OrderDesk');
const program = join(unpacked, 'usr', 'bin', 'korvane-companion');
let deb;

before(async () => {
  // CPack builds the build folder first, which must not happen twice at once.
  await oneAtATime('build folder', () => run('cpack', ['--config', join(buildDir, 'CPackConfig.cmake'), '-B', join(scratch, 'out')], { timeout: 300000 }), { staleMs: 330000 });
  const name = readdirSync(join(scratch, 'out')).find((file) => file.endsWith('.deb'));
  assert.ok(name, 'CPack made no .deb');
  deb = join(scratch, 'out', name);
  await run('dpkg-deb', ['-x', deb, unpacked]);
  cpSync(sampleProject, project, { recursive: true });
});

/** The Debian package that holds the library `soname`, as the system has it. */
async function packageOf(soname) {
  const { stdout } = await run('dpkg', ['-S', soname]);
  const line = stdout.split('\n').find((l) => l.endsWith(`/${soname}`));
  return line.slice(0, line.indexOf(':'));
}

test('the package depends on the runtime packages of the libraries the program uses', async () => {
  const field = (await run('dpkg-deb', ['-f', deb, 'Depends'])).stdout.trim();
  const names = field.split(',').map((part) => part.trim().split(/[\s(]/)[0]);
  for (const soname of ['libgtk-3.so.0', 'libwebkit2gtk-4.1.so.0']) {
    const owner = await packageOf(soname);
    assert.ok(names.includes(owner), `${owner} (for ${soname}) is not in Depends: ${field}`);
  }
  assert.match((await run('dpkg-deb', ['-f', deb, 'Package', 'Version'])).stdout, /korvane-companion[\s\S]*0\.1\.0/);
  // What `apt-get install ./<package>.deb` would do, without doing it: every dependency resolves.
  const { stdout } = await run('apt-get', ['install', '--simulate', '--no-install-recommends', deb]);
  assert.match(stdout, /^Inst korvane-companion /m);

  const id = 'io.github.ovren.KorvaneCompanion';
  for (const file of [`applications/${id}.desktop`, `metainfo/${id}.metainfo.xml`, `mime/packages/${id}.xml`,
    `icons/hicolor/48x48/apps/${id}.png`, `icons/hicolor/512x512/apps/${id}.png`]) {
    assert.ok(existsSync(join(unpacked, 'usr', 'share', file)), `${file} is not in the package`);
  }
});

appTest('the program from the package opens the sample project', { binary: program, args: [join(project, 'OrderDesk.mpr')] }, async (app) => {
  await waitForWorkbench(app);
  const record = await app.run(() => hostEnvironment());
  assert.equal(record.exeDir, join(unpacked, 'usr', 'bin'));
  assert.equal(record.folder, project);
  // The sample qap answers: the App Explorer lists the project's modules.
  await eventually(
    () => app.run(() => [...document.querySelectorAll('.tree-row .row-label')].some((label) => label.textContent === 'Sales')),
    { timeout: 30000 },
  );
});
