// Takes the screenshot that the desktop's software centres show (the AppStream metainfo names
// it): the real application under Xvfb on a copy of the sample project, with the App Explorer
// open on a module and one of its folders. Run it again when the workbench's look changes:
//   cd e2e && node tools/take-screenshot.mjs
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { launchApp } from '../harness/app.mjs';
import { eventually } from '../harness/app-test.mjs';
import { repoRoot, sampleProject } from '../harness/paths.mjs';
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
  // Icons and fonts settle; give it the time a user would.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const png = await app.driver.takeScreenshot();
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, png, 'base64');
  console.log(`written: ${target}`);
} finally {
  await app.close();
  rmSync(scratch, { recursive: true, force: true });
}
process.exit(0);
