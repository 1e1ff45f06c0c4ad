// Every view and tree under hostile data: a copy of the sample project whose names, texts and
// Portal data come from a corpus of markup and script payloads, and qap failing with them.
// Through each view and its details: nothing runs (the canary), no payload becomes an element,
// nothing loads from outside (a watching server on a loopback port that the payloads name must
// hear nothing), each field's texts are shown as text, and long names are cut, never widening
// the window or a view beyond its own scroll areas.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually } from '../harness/app-test.mjs';
import { assertClean, assertShows, assertShowsEventually, watchingServer } from '../harness/hostile-checks.mjs';
import { hostileCorpus } from '../harness/hostile-corpus.mjs';
import { writeHostileProject } from '../harness/hostile-project.mjs';
import { eventuallyInView, inView, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const TOKEN = 'sample-token-0123456789abcdef';
const server = await watchingServer();
const scratch = mkdtempSync(join(tmpdir(), 'korvane-hostile-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const corpus = hostileCorpus(server.origin);
const project = writeHostileProject(corpus, join(scratch, 'project'));
const { texts } = project;

// Fields that hold names, which are cut with an ellipsis; the other long texts wrap.
const NAME_FIELDS = ['mo', 'en', 'at', 'as', 'ec', 'fl', 'pg', 'wd', 'dc', 'ro', 'ur', 'du', 'fo', 'sT', 'ep', 'fS', 'fN', 'fE', 'ss', 'vn', 'dp', 'pn', 'ag', 'fp', 'fi', 'fq', 'fr', 'ft', 'tk'];
const long = {
  names: NAME_FIELDS.flatMap((field) => project.longTags[field] ?? []),
  texts: Object.entries(project.longTags).flatMap(([field, tags]) => (NAME_FIELDS.includes(field) ? [] : tags)),
};

const inPage = (app) => (body, ...args) => app.run(body, ...args);
const inShownView = (app) => (body, ...args) => inView(app, body, ...args);

/**
 * Collects the findings of a test's checks in the app, so that one run names every field of every
 * view that fails; `settle` fails the test with all of them. `clean(where)` checks the page and
 * every frame; `checks(where, run)` gives `shows(scope, texts by field)` and `showsEventually`,
 * run in the page or in the showing view.
 */
function findings(app) {
  const found = [];
  const check = async (assertion) => {
    try {
      await assertion;
    } catch (error) {
      if (!(error instanceof assert.AssertionError)) throw error;
      found.push(error.message);
    }
  };
  return {
    check,
    clean: (where) => check(assertClean(app, server, where, long)),
    checks: (where, run) => ({
      shows: (scope, fields) => check(assertShows(run, where, scope, fields)),
      showsEventually: (scope, fields) => check(assertShowsEventually(run, where, scope, fields)),
    }),
    settle: () => assert.deepEqual(found, [], `${found.length} findings:\n${found.join('\n')}`),
  };
}

/** The texts of those fields, by field. */
const pick = (...fields) => Object.fromEntries(fields.map((field) => [field, texts[field]]));

/** The tree of the side bar's section of that title, as a selector. */
const tree = (title) => `.tree[aria-label="${title}"]`;

/** The rows of a tree section, in order (sent as source to the page). */
const sectionRows = (title) => [...[...document.querySelectorAll('section.pane')].find((each) => each.querySelector('h3').textContent === title).querySelectorAll('.tree-row')];

/**
 * Opens every collapsed row of a tree section whose label is one of `labels`, until none is left.
 * The tree draws only the rows in view, so it is scrolled through from the top.
 */
async function expandRows(app, title, labels) {
  await app.driver.executeScript(`(${sectionRows})(arguments[0])[0].closest('.tree').scrollTop = 0;`, title);
  for (;;) {
    const found = await app.driver.executeScript(
      `const rows = (${sectionRows})(arguments[0]);
       const row = rows.find((row) => row.getAttribute('aria-expanded') === 'false' && arguments[1].includes(row.querySelector('.row-label').textContent));
       const tree = rows[0].closest('.tree');
       if (row) {
         row.scrollIntoView({ block: 'nearest' });
         return [row.id, row.querySelector('.twistie')];
       }
       if (tree.scrollTop + tree.clientHeight >= tree.scrollHeight - 1) return null;
       tree.scrollTop += Math.max(22, tree.clientHeight - 44);
       return [];`,
      title,
      labels,
    );
    if (!found) return;
    if (!found.length) {
      await app.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      continue;
    }
    const [id, twistie] = found;
    await twistie.click();
    await eventually(() => app.run((id) => document.getElementById(id)?.getAttribute('aria-expanded') === 'true' && !document.getElementById(id).querySelector('.codicon-loading'), id));
  }
}

appTest(
  'the App Explorer, its search and every model view show hostile names and texts as text, and nothing runs or loads',
  { args: [project.folder], timeout: 300000 },
  async (app) => {
    const { check, clean, checks, settle } = findings(app);
    const page = inPage(app);
    const view = inShownView(app);
    await waitForWorkbench(app);
    await eventually(() => app.run(() => document.querySelectorAll('.tree-row').length > 5), { timeout: 20000 });

    // The App Explorer, opened down to every hostile document.
    const explorer = checks('App Explorer', page);
    await expandRows(app, 'App Explorer', [project.mainModule, 'Domain model', 'Marketplace modules', ...texts.fo]);
    await explorer.shows({ area: tree('App Explorer'), part: '.row-label' }, pick('mm', 'mo', 'fo', 'en', 'fl', 'pg', 'dc', 'mp', 'mf', 'dn'));
    await explorer.shows({ area: tree('App Explorer'), part: '.tree-row', attributes: true }, { so: [texts.so.join(' ')] });
    await clean('App Explorer');

    // Search App Explorer: every openable document and entity, with its module and folders.
    const search = checks('Search App Explorer', page);
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys('t').keyUp(Key.CONTROL).perform();
    await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget .quick-input-row') && !document.querySelector('.quick-input-progress.busy')), { timeout: 20000 });
    await search.shows({ area: '.quick-input-widget', part: '.quick-input-row .label' }, pick('en', 'fl', 'pg', 'dc', 'mp', 'mf', 'dn'));
    await search.shows({ area: '.quick-input-widget', part: '.quick-input-row .description' }, pick('mm', 'mo', 'fo'));
    await clean('Search App Explorer');
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();

    // The page structure view: the boxes, the outline and the page's details.
    const structure = checks('Page structure view', view);
    await startCommand(app, 'qap.openPage', project.mpr, project.mainPage.qualifiedName, 'page');
    await eventuallyInView(app, (name) => document.querySelector('#name')?.textContent === name && document.querySelectorAll('#structure .widget').length > 120, { timeout: 30000 }, project.mainPage.name);
    await structure.shows({ area: '#structure', part: '.widget .name' }, pick('wd'));
    await structure.shows({ area: '#structure', part: '.widget .text' }, pick('ca'));
    await structure.shows({ area: '#tree', part: '.dim' }, pick('ca'));
    await structure.shows({ area: '#details' }, { ...pick('do', 'ti', 'pn'), ro: texts.ro.slice(0, 3) });
    await structure.showsEventually({ area: '#details' }, { an: texts.an.filter((_, index) => index % 3 === 1) });
    await check(assertShows(page, 'Editor tabs', { area: '#tabs', part: '.tab-label' }, pick('mp')));
    await clean('Page structure view');
    // Widgets chosen one after another: the details name each and show its caption and expression.
    for (const index of [0, 53, 118]) {
      const name = texts.wd[index];
      await inView(app, (name) => [...document.querySelectorAll('#structure .widget')].find((box) => box.querySelector(':scope > .head .name')?.textContent === name).click(), name);
      await eventuallyInView(app, (name) => document.querySelector('#details h2')?.textContent === name, { timeout: 10000 }, name);
      await structure.shows({ area: '#details', attributes: true }, { wd: [name], ca: [texts.ca[index]], ex: [texts.ex[index]] });
      await clean(`Page structure view, widget ${index}`);
    }

    // The document view: each of the nine kinds, holding the corpus in every section.
    const documentView = checks('Document view', view);
    for (const { qualifiedName, name, type } of project.richDocuments) {
      await startCommand(app, 'qap.openDocument', project.mpr, qualifiedName, type);
      const shown = await eventuallyInView(app, (name) => document.querySelector('#name')?.textContent === name && document.querySelector('#document .content'), { timeout: 20000 }, name).catch(() => false);
      if (!shown) {
        await check(assert.fail(`Document view: the ${type} ${JSON.stringify(name.slice(0, 60))} does not open`));
        continue;
      }
      await documentView.shows({ area: '#document' }, { ...pick('do', 'dp', 'dv', 'cd'), ro: texts.ro.slice(0, 2) });
      await documentView.shows({ area: '#document', part: '.mapping' }, pick('mt'));
      await clean(`Document view, the ${type}`);
    }

    // Module security: the documents of the hostile module by role, then its entities and rules.
    const security = checks('Module security view', view);
    await startCommand(app, 'qap.openSecurity', project.mpr, project.mainModule);
    await eventuallyInView(app, (name) => document.querySelector('.module-item.selected .module-name')?.textContent === name && document.querySelector('tr.document-row'), { timeout: 20000 }, project.mainModule);
    await security.shows({ area: '.module-side', part: '.module-name' }, pick('mm', 'mo'));
    await security.shows({ area: '#grid', part: 'th.role-head' }, pick('ro'));
    await security.shows({ area: '#grid', part: '.document-link' }, pick('fl', 'pg', 'mp', 'mf'));
    await security.shows({ area: '#grid', part: '.folder' }, pick('fo'));
    await clean('Module security view, documents');
    await inView(app, () => document.querySelector('#show-entities').click());
    await eventuallyInView(app, () => document.querySelector('.entity-item'), { timeout: 10000 });
    await security.shows({ area: '.entity-side', part: '.entity-name' }, pick('en'));
    await security.shows({ area: '.entity-detail' }, { xp: texts.xp, at: texts.at.slice(0, 1) });
    await clean('Module security view, entities');

    // App security: module roles by user role, their descriptions, the settings and demo users.
    const appSecurity = checks('App security view', view);
    await startCommand(app, 'qap.openAppSecurity', project.mpr);
    await eventuallyInView(app, () => document.querySelector('.app-matrix .role-row'), { timeout: 20000 });
    await inView(app, () => {
      const ownOnly = document.querySelector('#own-only');
      ownOnly.checked = false;
      ownOnly.dispatchEvent(new Event('change'));
    });
    await appSecurity.shows({ area: '#grid', part: 'th.user-head' }, pick('ur'));
    await appSecurity.shows({ area: '#grid', part: '.role-name' }, pick('ro'));
    await appSecurity.shows({ area: '#grid', part: '.description' }, pick('rd'));
    await appSecurity.shows({ area: '#grid', part: '.group-row .fold' }, pick('mm', 'mo'));
    await clean('App security view, grid');
    // The lanes draw names cut to their room; the tooltips of pills and boxes hold the whole names.
    await inView(app, () => document.querySelector('#show-lanes').click());
    await eventuallyInView(app, () => document.querySelector('#lanes .lane-user'), { timeout: 10000 });
    await appSecurity.shows({ area: '#lanes', part: '.lane-user title' }, pick('ur'));
    await appSecurity.shows({ area: '#lanes', part: '.lane-module > title' }, pick('mm', 'mo'));
    await clean('App security view, lanes');
    await inView(app, () => document.querySelector('#show-settings').click());
    await eventuallyInView(app, () => document.querySelector('.demo-users'), { timeout: 10000 });
    await appSecurity.shows({ area: '.demo-users' }, pick('du', 'ur'));
    await clean('App security view, settings');

    settle();
  },
);

appTest(
  'the flow view shows hostile captions, values, expressions, labels, notes and documentation as text in both modes, and nothing runs or loads',
  { args: [project.folder], timeout: 300000 },
  async (app) => {
    const { check, clean, checks, settle } = findings(app);
    const flow = checks('Flow view', inShownView(app));
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openMicroflow', project.mpr, project.mainFlow.qualifiedName);
    const drawn = (mode) =>
      eventuallyInView(
        app,
        (name, mode) =>
          document.querySelector('#name')?.textContent === name &&
          document.querySelector(mode)?.getAttribute('aria-pressed') === 'true' &&
          document.querySelectorAll('#diagram g.box .body').length > 10 &&
          !document.querySelector('#diagram').hasAttribute('aria-busy'),
        { timeout: 60000 },
        project.mainFlow.name,
        mode,
      );
    // The boxes out of view come in later slices: the drawing is whole once it is no longer busy.
    // The boxes wrap and shorten their texts; their tooltips hold the captions whole (a folded
    // technical chain names its steps), and the details the rest.
    await drawn('#logic');
    await check(assertShows(inPage(app), 'Editor tabs', { area: '#tabs', part: '.tab-label' }, pick('mf')));
    await flow.shows({ area: '#diagram', part: 'g.box > title' }, pick('st'));
    await flow.shows({ area: '#diagram' }, { cl: texts.cl.filter((_, index) => index % 10 === 6) });
    await flow.shows({ area: '#details' }, pick('do'));
    await clean('Flow view, logic');
    await inView(app, () => document.querySelector('#details-mode').click());
    await drawn('#details-mode');
    await clean('Flow view, details');
    // Steps chosen one after another: an action with its values, a decision with its expression.
    for (const index of [0, 5, 53, 118]) {
      await inView(app, (id) => document.querySelector(`#diagram g.box[data-id="${id}"]`).dispatchEvent(new MouseEvent('click', { bubbles: true })), `s${index}`);
      await eventuallyInView(app, (caption) => document.querySelector('#details h2')?.textContent === caption, { timeout: 10000 }, texts.st[index]);
      const values = index % 10 === 5 ? {} : { vn: [texts.vn[index]], vv: [texts.vv[index]] };
      await flow.shows({ area: '#details', attributes: true }, { st: [texts.st[index]], ex: [texts.ex[index]], ...values });
      await clean(`Flow view, step ${index}`);
    }
    settle();
  },
);

appTest(
  'the domain model view shows hostile module, entity, attribute, association and enumeration texts as text, and nothing runs or loads',
  { args: [project.folder], timeout: 300000 },
  async (app) => {
    const { clean, checks, settle } = findings(app);
    const model = checks('Domain model view', inShownView(app));
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDomainModel', project.mpr);
    const drawn = (n) => eventuallyInView(app, (n) => performance.getEntriesByName('domainModel:drawn').length >= n, { timeout: 60000 }, n);
    await drawn(1);
    await model.shows({ area: '#modules', part: 'label .name' }, pick('mm', 'mo'));
    await clean('Domain model view, the modules');
    // Every module's entities as boxes, whose tooltips hold the names whole; a box drawn small
    // shows no rows, so the attributes are seen in the details.
    await eventuallyInView(app, (count) => document.querySelectorAll('#diagram g.box').length >= count, { timeout: 60000 }, texts.en.length);
    await model.shows({ area: '#diagram' }, { en: texts.en.filter((text) => text.length < 200) });
    await clean('Domain model view, the hostile module');
    // An entity chosen: its name, documentation and attribute in the details.
    for (const index of [0, 118]) {
      await inView(app, (id) => document.querySelector(`#diagram g.box[data-id="${CSS.escape(id)}"]`).dispatchEvent(new MouseEvent('click', { bubbles: true })), `${project.mainModule}.${texts.en[index]}`);
      await eventuallyInView(app, (name) => document.querySelector('#details h2')?.textContent === name, { timeout: 10000 }, texts.en[index]);
      await model.shows({ area: '#details', attributes: true }, { en: [texts.en[index]], at: [texts.at[index]], ...(index === 0 ? { do: texts.do } : {}) });
      await clean(`Domain model view, entity ${index}`);
    }
    settle();
  },
);

/** The texts as far as a tooltip that keeps the first 500 characters shows them. */
const headOf = (list) => list.map((text) => text.slice(0, 400));

appTest(
  'the Mendix Portal tree, the board, the epics, the feedback and the plans show hostile Portal texts as text, and nothing runs or loads',
  { args: [project.folder], env: { MENDIX_TOKEN: TOKEN }, timeout: 300000 },
  async (app) => {
    const { check, clean, checks, settle } = findings(app);
    const page = inPage(app);
    const view = inShownView(app);
    await waitForWorkbench(app);

    // The Mendix Portal tree: stories, epics and feedback with their descriptions and tooltips.
    const portal = checks('Mendix Portal tree', page);
    // The labels of the rows at the end of the tree, which draws only the rows in view.
    const lastLabels = (title) =>
      app.driver.executeAsyncScript(
        `const [title, done] = arguments;
         const tree = (${sectionRows})(title)[0]?.closest('.tree');
         if (!tree) return done([]);
         tree.scrollTop = tree.scrollHeight;
         requestAnimationFrame(() => requestAnimationFrame(() => done((${sectionRows})(title).map((row) => row.querySelector('.row-label').textContent))));`,
        title,
      );
    // The last feedback item ends the tree once everything is read.
    const lastItem = `#${600 + texts.fS.length - 1} `;
    await eventually(async () => (await lastLabels('Mendix Portal')).some((label) => label.startsWith(lastItem)), { timeout: 30000 });
    await expandRows(app, 'Mendix Portal', ['Epics']);
    await portal.shows({ area: tree('Mendix Portal'), part: '.row-label' }, pick('sT', 'ep', 'fS'));
    await portal.shows({ area: tree('Mendix Portal'), part: '.row-description' }, { ss: texts.ss, fp: texts.fp.filter((_, index) => index % 2), fq: texts.fq.filter((_, index) => index % 3 === 0) });
    await portal.shows({ area: tree('Mendix Portal'), part: '.tree-row', attributes: true }, { sD: headOf(texts.sD), ob: texts.ob, fD: headOf(texts.fD) });
    await clean('Mendix Portal tree');

    // The board: the cards in their columns, then the details of the story with the corpus as tasks.
    const board = checks('Board view', view);
    await startCommand(app, 'qap.openBoard', project.mpr, project.story);
    await eventuallyInView(app, () => document.querySelectorAll('#board .card').length > 120 && document.querySelector('#details .task-list'), { timeout: 30000 });
    await board.shows({ area: '#board', part: '.card-title' }, pick('sT'));
    await board.shows({ area: '#board', part: '.column-name' }, pick('ss'));
    await board.shows({ area: '#details', attributes: true }, { sT: texts.sT.slice(0, 1), sD: texts.sD.slice(0, 1), tk: texts.tk });
    await clean('Board view');
    // A story whose title is long.
    await inView(app, (id) => document.querySelector(`.card[data-id="${id}"]`).click(), 'S-618');
    await eventuallyInView(app, () => document.querySelector('#details .tasks p')?.textContent === 'No tasks.', { timeout: 15000 });
    await board.shows({ area: '#details', attributes: true }, { sT: texts.sT.slice(118, 119), sD: texts.sD.slice(118, 119) });
    await clean('Board view, a long story');

    // The epics: the table, and an epic whose name is long.
    const epics = checks('Epics view', view);
    await startCommand(app, 'qap.openEpics', project.mpr, 'E-218');
    await eventuallyInView(app, () => document.querySelectorAll('.portal-table tbody tr').length > 120 && document.querySelector('#details h2'), { timeout: 30000 });
    await epics.shows({ area: '#epics', part: '.portal-table' }, pick('ep', 'ob'));
    await epics.shows({ area: '#details', attributes: true }, { ep: texts.ep.slice(118, 119), ob: texts.ob.slice(118, 119) });
    await clean('Epics view');

    // The feedback: the table, and the details of two items.
    const feedback = checks('Feedback view', view);
    await startCommand(app, 'qap.openFeedback', project.mpr);
    await eventuallyInView(app, () => document.querySelectorAll('#list tbody tr').length > 120, { timeout: 30000 });
    await feedback.shows({ area: '#list' }, { fS: texts.fS, fN: texts.fN, fq: texts.fq.filter((_, index) => index % 3 === 0), fp: texts.fp });
    await clean('Feedback view, the list');
    for (const index of [0, 35, 118]) {
      await startCommand(app, 'qap.openFeedback', project.mpr, `00000000-0000-4000-8000-${String(index).padStart(12, '0')}`);
      await eventuallyInView(app, (title) => document.querySelector('#details h2')?.textContent.endsWith(title) && document.querySelector('#details .facts'), { timeout: 20000 }, texts.fS[index]);
      const one = (field) => [field, texts[field].slice(index, index + 1)];
      await feedback.shows({ area: '#details', attributes: true }, Object.fromEntries(['fS', 'fD', 'fN', 'fE', 'fi', 'fr', 'ft', 'fp', 'fq'].map(one)));
      await clean(`Feedback view, item ${index}`);
    }

    // The plans: the list and the plan whose items are the corpus.
    const plans = checks('Plans view', view);
    await startCommand(app, 'qap.verifyPlan', project.mpr, project.story);
    await eventuallyInView(app, (story) => document.querySelector('.plan-row.selected strong')?.textContent === story && document.querySelectorAll('#document .verify-item').length >= 120, { timeout: 30000 }, project.story);
    await plans.shows({ area: '.plan-list', part: '.plan-row-title' }, { pl: texts.pl.slice(0, 1) });
    await plans.shows({ area: '#document' }, { pl: texts.pl.slice(1) });
    await clean('Plans view');

    settle();
  },
);

// qap's own error messages, as every view, tree and notification shows them: every command fails
// with the corpus, one payload a line, as its standard error.
const failure = texts.er.join('\n');

appTest(
  'qap error messages that hold the corpus are shown as text in every view, tree and notification, and nothing runs or loads',
  { args: [project.folder], env: { MENDIX_TOKEN: TOKEN, QAP_SAMPLE_FAIL_COMMAND: '*', QAP_SAMPLE_FAIL_STDERR: `error: ${failure}` }, timeout: 300000 },
  async (app) => {
    const { check, clean, settle } = findings(app);
    const errors = { er: texts.er };
    await waitForWorkbench(app);

    // The trees' error rows: the whole message as their tooltips.
    for (const [title, first] of [['App Explorer', 'Could not read the project'], ['Mendix Portal', 'Could not read the Mendix Portal']]) {
      await eventually(() => app.run((title, first) => document.querySelector(`.tree[aria-label="${title}"] .tree-row .row-label`)?.textContent === first, title, first), { timeout: 30000 });
      await check(assertShows(inPage(app), title, { area: tree(title), part: '.tree-row', attributes: true }, errors));
      await clean(`${title}, error rows`);
    }

    // Each view's status line.
    const views = [
      ['Page structure view', 'qap.openPage', project.mainPage.qualifiedName, 'page'],
      ['Flow view', 'qap.openMicroflow', project.mainFlow.qualifiedName],
      ['Domain model view', 'qap.openDomainModel'],
      ['Document view', 'qap.openDocument', project.richDocuments[0].qualifiedName, project.richDocuments[0].type],
      ['Module security view', 'qap.openSecurity', project.mainModule],
      ['App security view', 'qap.openAppSecurity'],
      ['Board view', 'qap.openBoard'],
      ['Feedback view', 'qap.openFeedback'],
      ['Plans view', 'qap.verifyPlan'],
    ];
    for (const [where, command, ...args] of views) {
      await startCommand(app, command, project.mpr, ...args);
      await eventuallyInView(app, (tag) => document.querySelector('#status')?.textContent.includes(tag), { timeout: 20000 }, 'er0');
      await check(assertShows(inShownView(app), where, { area: '#status' }, errors));
      await clean(`${where}, error`);
    }

    // A notification: the page picker whose list cannot be read.
    await startCommand(app, 'qap.openPage', project.mpr);
    await eventually(() => app.run(() => document.querySelector('.notification.error .notification-message')), { timeout: 20000 });
    await check(assertShows(inPage(app), 'Error notification', { area: '#notifications', part: '.notification-message' }, errors));
    await clean('Error notification');

    settle();
  },
);
