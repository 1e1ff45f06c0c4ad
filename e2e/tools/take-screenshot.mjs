// Takes the screenshot that the desktop's software centres show (the AppStream metainfo names
// it): the real application under Xvfb on a copy of the sample project, with the App Explorer
// open on a module and one of its folders, and the module's domain model drawn beside it. Run it again when the workbench's look changes:
//   cd e2e && node tools/take-screenshot.mjs
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { launchApp } from '../harness/app.mjs';
import { eventually, saveScreenshot } from '../harness/app-test.mjs';
import { repoRoot, sampleProject } from '../harness/paths.mjs';
import { clickInView, eventuallyInView, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const target = join(repoRoot, 'desktop', 'data', 'screenshots', 'main-window.png');
const scratch = mkdtempSync(join(tmpdir(), 'korvane-screenshot-'));
const project = join(scratch, 'OrderDesk');
cpSync(sampleProject, project, { recursive: true });

const app = await launchApp({ args: [project] });
try {
  await waitForWorkbench(app);
  const rowLabels = () =>
    app.run(() => [...document.querySelectorAll('.tree-row .row-label')].map((label) => label.textContent));
  await eventually(async () => (await rowLabels()).includes('Sales'), { timeout: 30000 });
  const clickRow = (label) =>
    app.run((label) => {
      const row = [...document.querySelectorAll('.tree-row')].find((r) => r.querySelector('.row-label').textContent === label);
      row.click();
      return true;
    }, label);
  await clickRow('Sales');
  await eventually(async () => (await rowLabels()).includes('Orders'), { timeout: 30000 });
  await clickRow('Orders');
  await eventually(async () => (await rowLabels()).length > 20, { timeout: 30000 });
  await startCommand(app, 'qap.openDomainModel', join(project, 'OrderDesk.mpr'));
  await eventuallyInView(app, () => document.querySelectorAll('#diagram g.box').length > 3, { timeout: 30000 });
  // Near enough for the names to read; the legend folded away.
  for (let i = 0; i < 2; i++) await clickInView(app, () => [...document.querySelectorAll('button')].find((b) => b.textContent === '+'));
  await clickInView(app, () => document.querySelector('#legend summary'));
  // Icons and fonts settle; give it the time a user would.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  // The driver's screenshot waits for a frame the window renders, which saveScreenshot brings about.
  const shot = await saveScreenshot(app, 'main-window');
  mkdirSync(dirname(target), { recursive: true });
  cpSync(shot, target);
  console.log(`written: ${target}`);
} finally {
  await app.close();
  rmSync(scratch, { recursive: true, force: true });
}
process.exit(0);
