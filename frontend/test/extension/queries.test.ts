import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import type { RunContext } from '../../src/extension/qapRunner';
import * as q from '../../src/extension/queries';
import { installFakeRuntime } from './fakeRuntime';

const project: RunContext = { qap: '/q', korvane: '/k', project: '/p/App.mpr' };
const P = ['-p', '/p/App.mpr', '--korvane', '/k'];

// Every query of the table: the call, its arguments before the project options, its input.
const rows: Array<[string, (c: RunContext) => Promise<unknown>, string[], string?]> = [
  ['domain model', (c) => q.domainModel(c), ['dm', '-f', 'json']],
  ['usage', (c) => q.entityUsage(c), ['usage']],
  ['tree', (c) => q.projectTree(c), ['tree']],
  ['flow list', (c) => q.flowList(c), ['mf', '--list', '-f', 'json']],
  ['one flow', (c) => q.flow(c, 'Sales.ACT_Save'), ['mf', 'Sales.ACT_Save', '-f', 'json']],
  ['page list', (c) => q.pageList(c), ['page', '--list']],
  ['one page', (c) => q.page(c, 'Sales.Layout', 'layout'), ['page', 'Sales.Layout', '--type', 'layout']],
  ['one document', (c) => q.modelDocument(c, 'Sales.C', 'constant'), ['doc', 'Sales.C', '--type', 'constant']],
  ['module security', (c) => q.moduleSecurity(c), ['security']],
  ['grant document', (c) => q.setDocumentAccess(c, true, 'Sales.P', 'Sales.User'), ['security', '--grant', 'Sales.P', 'Sales.User']],
  ['revoke document', (c) => q.setDocumentAccess(c, false, 'Sales.P', 'Sales.User'), ['security', '--revoke', 'Sales.P', 'Sales.User']],
  [
    'grant entity with XPath',
    (c) => q.setEntityAccess(c, true, 'Sales.Order', ['Sales.A', 'Sales.B'], 'read', '[Owner = $currentUser]'),
    ['security', '--grant-entity', 'Sales.Order', 'Sales.A,Sales.B', 'read', '--where', '[Owner = $currentUser]'],
  ],
  ['grant entity, empty XPath', (c) => q.setEntityAccess(c, true, 'Sales.Order', ['Sales.A'], 'all', ''), ['security', '--grant-entity', 'Sales.Order', 'Sales.A', 'all']],
  [
    'revoke entity never passes XPath',
    (c) => q.setEntityAccess(c, false, 'Sales.Order', ['Sales.A'], 'write:Total', '[x]'),
    ['security', '--revoke-entity', 'Sales.Order', 'Sales.A', 'write:Total'],
  ],
  ['app security', (c) => q.appSecurity(c), ['app-security']],
  ['app security setting', (c) => q.setAppSecurity(c, 'StrictMode', 'true'), ['app-security', '--set', 'StrictMode', 'true']],
  ['grant role', (c) => q.setModuleRoleOfUserRole(c, true, 'User', 'Sales.User'), ['app-security', '--grant-role', 'User', 'Sales.User']],
  ['revoke role', (c) => q.setModuleRoleOfUserRole(c, false, 'User', 'Sales.User'), ['app-security', '--revoke-role', 'User', 'Sales.User']],
  ['add demo user', (c) => q.addDemoUser(c, 'demo_a', ['User', 'Admin'], 's3cret pw'), ['demo-users', '--add', 'demo_a', '--roles', 'User,Admin'], 's3cret pw\n'],
  ['change demo roles', (c) => q.changeDemoUserRoles(c, 'demo_a', ['User']), ['demo-users', '--change', 'demo_a', '--roles', 'User']],
  ['change demo password', (c) => q.changeDemoUserPassword(c, 'demo_a', 'n3w'), ['demo-users', '--password', 'demo_a'], 'n3w\n'],
  ['delete demo user', (c) => q.deleteDemoUser(c, 'demo_a'), ['demo-users', '--drop', 'demo_a']],
  ['plans', (c) => q.plans(c), ['plan', 'list', '-f', 'json']],
  ['archived plans', (c) => q.archivedPlans(c), ['plan', 'list', '--archived', '-f', 'json']],
  ['checked plans', (c) => q.checkedPlans(c), ['plan', 'list', '--check', '-f', 'json']],
  ['archive plan', (c) => q.archivePlan(c, 'S-1'), ['plan', 'archive', 'S-1', '-f', 'json']],
  ['archive plan, forced', (c) => q.archivePlan(c, 'S-1', true), ['plan', 'archive', 'S-1', '-f', 'json', '--force']],
  ['annotations', (c) => q.annotations(c), ['annotation', 'list', '--no-resolve', '-f', 'json']],
  [
    'add annotation with story and tag',
    (c) => q.addAnnotation(c, { ref: 'Sales.Order', text: 'Check it', story: 'S-1', tag: 'todo' }),
    ['annotation', 'add', 'Sales.Order', 'Check it', '--story', 'S-1', '--tag', 'todo', '-f', 'json'],
  ],
  [
    'add annotation: texts beginning with "-" get one space',
    (c) => q.addAnnotation(c, { ref: '-odd', text: '--not an option' }),
    ['annotation', 'add', ' -odd', ' --not an option', '-f', 'json'],
  ],
  ['all stories', (c) => q.allStories(c), ['story', '--all']],
  ['story statuses', (c) => q.storyStatuses(c), ['story', '--statuses']],
  ['one story', (c) => q.story(c, 'S-1'), ['story', 'S-1']],
  [
    'change story: every flag in order',
    (c) =>
      q.changeStory(c, 'S-1', {
        tasks: ['First', 'Second'],
        level: 'NextSprint',
        type: 'Bug',
        points: 2.5,
        description: 'D',
        title: 'T',
        status: 'Done',
      }),
    ['story', 'S-1', '--set-status', 'Done', '--set-title', 'T', '--set-description', 'D', '--set-points', '2.5', '--set-type', 'bug', '--set-level', 'next-sprint', '--add-task', 'First', '--add-task', 'Second'],
  ],
  ['change story: only what is given', (c) => q.changeStory(c, 'S-1', { points: 0, level: 'InRefinement' }), ['story', 'S-1', '--set-points', '0', '--set-level', 'in-refinement']],
  ['create story', (c) => q.createStory(c, 'New one', { level: 'Backlog' }), ['story', '--create', 'New one', '--set-level', 'backlog']],
  ['epics', (c) => q.epics(c), ['epic']],
  ['create epic with objective', (c) => q.createEpic(c, 'E', 'Why'), ['epic', '--create', 'E', '--set-objective', 'Why']],
  ['create epic without objective', (c) => q.createEpic(c, 'E', ''), ['epic', '--create', 'E']],
  ['change epic', (c) => q.changeEpic(c, 'E-1', { name: 'N', objective: '' }), ['epic', 'E-1', '--set-name', 'N', '--set-objective', '']],
  ['change epic name only', (c) => q.changeEpic(c, 'E-1', { name: 'N' }), ['epic', 'E-1', '--set-name', 'N']],
  ['delete epic', (c) => q.deleteEpic(c, 'E-1'), ['epic', 'E-1', '--delete']],
  ['open feedback', (c) => q.feedback(c), ['feedback']],
  ['all feedback', (c) => q.feedback(c, true), ['feedback', '--all']],
  ['feedback item with files', (c) => q.feedbackItem(c, 'u-1', '/s/feedback/abc'), ['feedback', 'u-1', '--files', '/s/feedback/abc']],
  ['feedback status', (c) => q.setFeedbackStatus(c, 'u-1', 'Closed'), ['feedback', 'u-1', '--set-status', 'Closed']],
];

describe('the command line of every query', () => {
  for (const [name, call, args, input] of rows) {
    test(name, async () => {
      const rt = installFakeRuntime();
      await call(project);
      assert.deepEqual(rt.runs.map((run) => [run.args, run.input]), [[[...args, ...P], input ?? '']]);
    });
  }

  test('log in: the token on standard input, with the project; the answer trimmed', async () => {
    const rt = installFakeRuntime();
    rt.answer = () => ({ stdout: '  Stored.\nEpics: the token works\n' });
    assert.equal(await q.logIn(project, 'tok-123'), 'Stored.\nEpics: the token works');
    assert.deepEqual(rt.runs[0].args, ['login', ...P]);
    assert.equal(rt.runs[0].input, 'tok-123\n');
  });

  test('login status and log-out never carry the project or korvane', async () => {
    const rt = installFakeRuntime();
    rt.answer = (run) => ({ stdout: run.args[0] === 'logout' ? 'Removed.\n' : '{"schemaVersion":1,"token":"store","store":"s","variable":"V"}' });
    assert.deepEqual(await q.loginStatus(project), { token: 'store', store: 's', variable: 'V' });
    assert.equal(await q.logOut(project), 'Removed.');
    assert.deepEqual(rt.runs.map((run) => run.args), [['login', '--status'], ['logout']]);
  });
});

describe('what the callers take', () => {
  test('first element of a list, a member, and success only', async () => {
    const rt = installFakeRuntime();
    rt.answer = (run) => ({
      stdout: JSON.stringify(
        run.args[0] === 'mf'
          ? { schemaVersion: 1, flows: [{ name: 'A' }, { name: 'B' }] }
          : run.args[0] === 'annotation'
            ? { schemaVersion: 1, annotation: { id: 'a-7' }, file: '/p/.qap/annotations/x.json' }
            : { schemaVersion: 1, document: { name: 'C' } },
      ),
    });
    assert.deepEqual(await q.flow(project, 'M.A'), { name: 'A' });
    assert.deepEqual(await q.modelDocument(project, 'M.C', 'constant'), { name: 'C' });
    assert.deepEqual(await q.addAnnotation(project, { ref: 'M.A', text: 't' }), { id: 'a-7', file: '/p/.qap/annotations/x.json' });
    assert.equal(await q.setAppSecurity(project, 'StrictMode', 'true'), undefined);
  });
});
