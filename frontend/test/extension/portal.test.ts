import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { itemTitle, priorityText, screenshotFile } from '../../src/common/feedbackItem';
import { fixPrompt, quoted } from '../../src/extension/portal/fixPrompt';
import { levelOf } from '../../src/extension/portal/levels';
import { loginMessage, tokenProblem, variableWarning } from '../../src/extension/portal/loginTexts';
import { feedbackBadge, portalProjectRows, storiesAt, type PortalReads } from '../../src/extension/portal/portalRows';
import { plainTooltip, type Row } from '../../src/extension/rows';

const project = { fsPath: '/p/App.mpr' };
const kids = async (row: Row) => (row.children ? row.children() : []);

describe('story levels', () => {
  const cases: Array<[unknown, string | undefined]> = [
    ['Active', 'Active'],
    ['  active ', 'Active'],
    ['NEXTSPRINT', 'NextSprint'],
    ['In refinement', undefined],
    [undefined, undefined],
    [3, undefined],
  ];
  for (const [value, expected] of cases) {
    test(`${JSON.stringify(value)} → ${expected}`, () => assert.equal(levelOf(value)?.name, expected));
  }

  test('stories of a level by sortId, a missing one counting as 0', () => {
    const level = levelOf('Backlog')!;
    const stories = [
      { storyId: 'three', storyLevel: 'Backlog', sortId: 3 },
      { storyId: 'none', storyLevel: 'backlog' },
      { storyId: 'other', storyLevel: 'Active', sortId: 0 },
      { storyId: 'one', storyLevel: 'Backlog', sortId: 1 },
    ];
    assert.deepEqual(storiesAt(level, stories).map((story) => story.storyId), ['none', 'one', 'three']);
  });
});

describe('Portal rows of a project', () => {
  const reads: PortalReads = {
    stories: [
      { storyId: 'S-2', title: 'Fix total', status: 'To do', storyType: 'Bug', storyLevel: 'Active', storyPoints: 3, sortId: 20, descriptionPlain: 'x'.repeat(600) },
      { storyId: 'S-1', title: 'Cancel order', storyLevel: 'Active', sortId: 10 },
      { storyId: 'S-9', title: 'Later', status: 'To do', storyLevel: 'Backlog' },
    ],
    epics: [{ epicId: 'E-1', name: 'Refunds', objective: '', numberOfStories: 2 }],
    feedback: [
      { uuid: 'u-1', displayId: 17, subject: 'Cancel does nothing', status: 'Inbox', priority: { label: 'High' }, page: 'Sales.Order_Edit', description: 'Pressed it.' },
      { uuid: 'u-2', summary: '  Slow  ', priority: 'Low' },
    ],
  };

  test('board, four levels, epics and feedback, in that order', async () => {
    const rows = portalProjectRows(project, reads);
    assert.deepEqual(
      rows.map((row) => [row.label, row.description, row.icon, row.state]),
      [
        ['Board', undefined, 'project', 0],
        ['Active sprint', '2', 'rocket', 2],
        ['Next sprint', '0', 'calendar', 0],
        ['In refinement', '0', 'edit', 0],
        ['Backlog', '1', 'inbox', 1],
        ['Epics', '1', 'milestone', 1],
        ['Feedback', '2 open', 'feedback', 2],
      ],
    );
    assert.deepEqual(rows[0].command, { command: 'qap.openBoard', arguments: [project] });
    assert.equal(rows[1].contextValue, 'qap.level');
    assert.deepEqual(rows[5].command, { command: 'qap.openEpics', arguments: [project] });
  });

  test('story rows: sortId order, descriptions, tooltips, bugs in red', async () => {
    const [first, bug] = await kids(portalProjectRows(project, reads)[1]);
    assert.deepEqual([first.label, first.description, first.icon, first.color], ['Cancel order', 'S-1', 'symbol-event', undefined]);
    assert.equal(plainTooltip(first.tooltip), 'S-1 Cancel order\n\nStory · no status');
    assert.deepEqual([bug.description, bug.icon, bug.color, bug.contextValue], ['S-2 · To do · 3 pt', 'bug', 'charts.red', 'qap.story']);
    assert.equal(plainTooltip(bug.tooltip), `S-2 Fix total\n\nBug · To do · 3 points\n\n${'x'.repeat(500)}`);
    assert.deepEqual(bug.command, { command: 'qap.openBoard', arguments: [project, 'S-2'] });
  });

  test('epic and feedback rows', async () => {
    const rows = portalProjectRows(project, reads);
    const [epic] = await kids(rows[5]);
    assert.deepEqual([epic.label, epic.description, epic.tooltip, epic.state], ['Refunds', '2 stories · 0 pt', 'Refunds', 0]);
    assert.deepEqual(epic.command, { command: 'qap.openEpics', arguments: [project, 'E-1'] });
    const [high, low] = await kids(rows[6]);
    assert.deepEqual([high.label, high.description, high.icon, high.color, high.contextValue], [
      '#17 Cancel does nothing',
      'Inbox · High · Sales.Order_Edit',
      'comment',
      'charts.red',
      'qap.feedback',
    ]);
    assert.equal(plainTooltip(high.tooltip), '#17 Cancel does nothing\n\nPressed it.\n\nPage: Sales.Order_Edit');
    assert.deepEqual(high.command, { command: 'qap.openFeedback', arguments: [project, 'u-1'] });
    assert.deepEqual([low.label, low.description, low.color], ['Slow', 'Low', undefined]);
    assert.deepEqual((high as unknown as { project: unknown; item: { uuid: string } }).project, project);
  });

  test('one failed read leaves the others, with an error row for it', () => {
    const failed = { type: 'error' as const, message: 'the token lacks the scopes' };
    const rows = portalProjectRows(project, { stories: failed, epics: [], feedback: [] });
    assert.deepEqual(rows.map((row) => [row.label, row.description, row.state]), [
      ['Board', undefined, 0],
      ['Stories: could not read', 'the token lacks the scopes', 0],
      ['Epics', '0', 0],
      ['Feedback', 'none open', 0],
    ]);
  });

  test('all three failing alike: the Portal error rows, "Log in again" when a token is named', () => {
    const failed = (message: string) => ({ type: 'error' as const, message });
    const refused = portalProjectRows(project, { stories: failed('Access Refused'), epics: failed('x'), feedback: failed('Access Refused') });
    assert.deepEqual(refused.map((row) => [row.label, row.icon, row.command?.command]), [
      ['Could not read the Mendix Portal', 'error', undefined],
      ['Log in again', 'key', 'qap.login'],
      ['Try again', 'refresh', 'qap.refreshPortal'],
    ]);
    const other = portalProjectRows(project, { stories: failed('offline'), epics: failed('offline'), feedback: failed('offline') });
    assert.deepEqual(other.map((row) => row.label), ['Could not read the Mendix Portal', 'Try again']);
    const differing = portalProjectRows(project, { stories: failed('a'), epics: failed('a'), feedback: failed('b') });
    assert.equal(differing[0].label, 'Board');
  });

  test('the badge is the sum of open feedback', () => {
    assert.deepEqual(feedbackBadge(new Map([['/a.mpr', 2], ['/b.mpr', 3]])), { value: 5, tooltip: '5 open feedback items' });
    assert.equal(feedbackBadge(new Map([['/a.mpr', 0]])), undefined);
    assert.equal(feedbackBadge(new Map()), undefined);
  });
});

describe('feedback texts', () => {
  test('priority, title and screenshot', () => {
    assert.equal(priorityText({ priority: 'Urgent' }), 'Urgent');
    assert.equal(priorityText({ priority: {} }), '');
    assert.equal(priorityText({}), '');
    assert.equal(itemTitle({ subject: ' ', summary: '', description: '\n  first line \nsecond' }), '(no subject)');
    assert.equal(itemTitle({ description: '  first line \nsecond' }), 'first line');
    assert.equal(itemTitle({ displayId: 4 }), '#4 (no subject)');
    assert.equal(screenshotFile({ files: ['/f/a-screenshot.txt', '/f/b-SCREENSHOT.JPeG', '/f/c-screenshot.png'] }), '/f/b-SCREENSHOT.JPeG');
    assert.equal(screenshotFile({ files: ['/f/screenshot.png'] }), undefined);
  });
});

describe('the fix prompt', () => {
  const tail = (qap: string, reference: string, project: string) => [
    '- Make the change with korvane. `korvane syntax <topic>` shows the statements; check a script with `korvane check -p <project> <script.mdl>` before you run it with `korvane exec`.',
    '- If the feedback is unclear, is not about the app, or needs a decision, change nothing and say why.',
    `- Do not change the status of the item; the developer does that, for example: ${qap} feedback ${reference} --set-status Closed -p ${project}`,
    '',
    'Studio Pro must not have the project open while you change it. Finish with a short summary of what you changed.',
  ];

  test('an item with a page, every fact present', () => {
    const prompt = fixPrompt('/w/App.mpr', '/bin/qap', {
      uuid: 'u-1',
      displayId: 17,
      subject: 'Cancel does nothing',
      summary: 'ignored',
      description: '  Pressed "Cancel".\nNothing happened.  ',
      issueType: 'Bug',
      priority: { label: 'High' },
      page: 'Sales.Order_Edit',
      pageName: 'Edit order',
      pageFound: false,
      activeUserRoles: 'SalesRep',
      environmentURL: 'https://x.mendixcloud.com',
      browser: 'Firefox 128',
      screenSize: '1920x1080',
      files: ['/s/u-1/console.txt', '/s/u-1/feedback-17-screenshot.png', '/s/u-1/log.txt'],
    });
    assert.deepEqual(prompt.split('\n'), [
      'A user of the Mendix app in /w/App.mpr sent this feedback (item 17 in the Mendix Portal).',
      'Find out what it means for the model, and fix it if it asks for a change.',
      '',
      'Subject: Cancel does nothing',
      'Description:',
      '  Pressed "Cancel".',
      '  Nothing happened.',
      'Type: Bug',
      'Priority: High',
      'Sent from the page Sales.Order_Edit (not found in this project; it may be renamed)',
      'User roles of the sender: SalesRep',
      'Environment: https://x.mendixcloud.com',
      'Browser: Firefox 128, 1920x1080',
      'Screenshot: /s/u-1/feedback-17-screenshot.png (look at it)',
      'Attachments: /s/u-1/console.txt, /s/u-1/log.txt',
      '',
      'How to go about it:',
      '- Read the page first: "/bin/qap" page "Sales.Order_Edit" -p "/w/App.mpr", and what it uses: korvane context -p "/w/App.mpr" "Sales.Order_Edit"',
      ...tail('"/bin/qap"', '17', '"/w/App.mpr"'),
    ]);
  });

  test('an item without page or id, and a dollar sign in the path', () => {
    const prompt = fixPrompt('/w/$HOME/A"pp`.mpr', '/bin/qap', { uuid: 'u-2', pageName: 'Orders', browser: 'Chrome' });
    const project = '"/w/\\$HOME/A\\"pp\\`.mpr"';
    assert.deepEqual(prompt.split('\n'), [
      'A user of the Mendix app in /w/$HOME/A"pp`.mpr sent this feedback (item u-2 in the Mendix Portal).',
      'Find out what it means for the model, and fix it if it asks for a change.',
      '',
      'Subject: (none)',
      'Sent from Orders',
      'Browser: Chrome',
      '',
      'How to go about it:',
      `- Find the page or flow it is about with korvane search -p ${project} <words>.`,
      ...tail('"/bin/qap"', 'u-2', project),
    ]);
  });

  test('quoting puts a backslash before " \\ $ and `', () => {
    assert.equal(quoted('C:\\a "b" $c `d`'), '"C:\\\\a \\"b\\" \\$c \\`d\\`"');
  });

  test('a page name that tries to end the command stays one quoted value', () => {
    const prompt = fixPrompt('/w/App.mpr', '/bin/qap', { uuid: 'u', page: 'X"; rm -rf ~; "' });
    assert.match(prompt, /korvane context -p "\/w\/App.mpr" "X\\"; rm -rf ~; \\""$/m);
  });
});

describe('logging in', () => {
  test('a token is one word; spaces around it are fine', () => {
    assert.equal(tokenProblem('  abc123  '), '');
    assert.equal(tokenProblem('abc 123'), 'A token is one word, without spaces.');
    assert.equal(tokenProblem('abc\t123'), 'A token is one word, without spaces.');
  });

  const answers: Array<[string, string, boolean]> = [
    [
      'Stored.\n\nEpics: the token works\nFeedback: the token works\n',
      'Logged in to the Mendix Portal. Stored. Epics: the token works Feedback: the token works',
      false,
    ],
    ['Stored.\nEpics: the token works\nFeedback: the token lacks the scopes', 'Logged in to the Mendix Portal. Stored. Epics: the token works Feedback: the token lacks the scopes', true],
    ['Stored.\nEpics: not checked, as no project tells which app to ask', 'Logged in to the Mendix Portal. Stored. Epics: not checked, as no project tells which app to ask', true],
    ['Stored.\nApp: Order Desk', 'Logged in to the Mendix Portal. Stored. App: Order Desk', false],
  ];
  for (const [answer, text, warn] of answers) {
    test(`${warn ? 'warning' : 'information'}: ${JSON.stringify(answer)}`, () => assert.deepEqual(loginMessage(answer), { text, warn }));
  }

  test('the variable warning names the variable and the store', () => {
    assert.equal(
      variableWarning({ token: 'variable', variable: 'MENDIX_TOKEN', store: 'the keyring' }),
      'MENDIX_TOKEN is set in the environment of VS Code, and qap uses that token first. Remove it to use the token in the keyring.',
    );
  });
});
