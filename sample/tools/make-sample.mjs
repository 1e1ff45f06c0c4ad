#!/usr/bin/env node
// Writes the sample project of the stand-in qap (sample/project) from the modules in model/.
// The written files are plain JSON and Markdown and are committed; run this again after
// changing the model: node sample/tools/make-sample.mjs
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { appJson } from './model/app.mjs';
import customers from './model/customers.mjs';
import inventory from './model/inventory.mjs';
import { administration, atlasCore, communityCommons } from './model/marketplace.mjs';
import { screenPng } from './model/png.mjs';
import { app, epics, feedback, feedbackFiles, stories } from './model/portal.mjs';
import { annotations, archivedPlans, plans } from './model/qap-folder.mjs';
import reporting from './model/reporting.mjs';
import sales from './model/sales.mjs';
import system from './model/system.mjs';

const project = join(dirname(fileURLToPath(import.meta.url)), '..', 'project');
const modules = [sales, customers, inventory, reporting, administration, communityCommons, atlasCore, system];

function write(relative, content) {
  const file = join(project, relative);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, typeof content === 'string' || Buffer.isBuffer(content) ? content : `${JSON.stringify(content, null, 2)}\n`);
}

rmSync(project, { recursive: true, force: true });
write('OrderDesk.mpr', 'This file stands in for the Mendix project file of the sample app Order Desk.\n' +
  'The stand-in qap (sample/qap) reads the model from mprcontents/ and the Mendix Portal from portal/.\n');
write('mprcontents/app.json', appJson(modules.map((module) => module.name)));
for (const module of modules) write(`mprcontents/modules/${module.name}.json`, module);

write('portal/app.json', app);
write('portal/stories.json', { stories });
write('portal/epics.json', { epics });
write('portal/feedback.json', { items: feedback });
const screen = (accent) => screenPng(320, 200, [
  [0, 0, 320, 28, [38, 70, 120]], [0, 28, 64, 172, [226, 230, 236]], [76, 40, 232, 20, [255, 255, 255]],
  [76, 70, 232, 90, [255, 255, 255]], [84, 80, 100, 10, [200, 205, 212]], [84, 100, 180, 10, [200, 205, 212]],
  [220, 170, 88, 20, accent],
]);
write('portal/feedback-files/3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01/feedback-17-screenshot.png', screen([200, 60, 60]));
write('portal/feedback-files/9a0c7d42-1e5f-4b3a-8d6c-2f4e6a8b0c12/feedback-18-screenshot.png', screen([60, 140, 80]));
for (const [uuid, files] of Object.entries(feedbackFiles))
  for (const [name, content] of Object.entries(files)) write(`portal/feedback-files/${uuid}/${name}`, content);

for (const [name, content] of Object.entries(plans)) write(`.qap/plans/${name}`, content);
for (const [name, content] of Object.entries(archivedPlans)) write(`.qap/plans/archive/${name}`, content);
for (const [name, content] of Object.entries(annotations)) write(`.qap/annotations/${name}`, content);
console.log(`Wrote the sample project to ${project}`);
