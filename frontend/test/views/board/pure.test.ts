// The board's pure steps: columns by status, searching, the level counts, and what a save or a
// drop sends.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { applyStoryChange, collectEpicChange, collectStoryChange, dropChange, newStoryRequest, pointsOf, type StoryFields } from '../../../src/views/board/changes';
import { buildColumns, emptyBoardText, shownStories } from '../../../src/views/board/columns';
import { levelCounts, levelText } from '../../../src/views/board/levels';
import { asStories, asStory, type Epic, type Story } from '../../../src/views/board/model';
import { epicMatches, searchWords, storyMatches } from '../../../src/views/board/search';

const story = (storyId: string, fields: Partial<Story> = {}): Story => ({ storyId, title: storyId, status: 'To do', storyType: 'Feature', storyLevel: 'Active', ...fields });
const ids = (stories: readonly Story[]) => stories.map((each) => each.storyId);

describe('columns', () => {
  const statuses = ['To do', 'In progress', 'Done'];

  test('one column per status in order; unknown statuses follow in order of first appearance; cards by sortId', () => {
    const stories = [
      story('S-1', { status: 'done', sortId: 20, storyPoints: 3 }),
      story('S-2', { status: 'Blocked' }),
      story('S-3', { status: '  Done ', sortId: 10, storyPoints: 5 }),
      story('S-4', { status: '' }),
      story('S-5', { status: 'blocked', sortId: -1 }),
      story('S-6', { status: 'Done' }),
    ];
    const columns = buildColumns(stories, statuses);
    assert.deepEqual(
      columns.map((column) => [column.name, column.unknown, ids(column.stories), column.points]),
      [
        ['To do', false, [], 0],
        ['In progress', false, [], 0],
        ['Done', false, ['S-6', 'S-3', 'S-1'], 8],
        ['Blocked', true, ['S-5', 'S-2'], 0],
        ['No status', true, ['S-4'], 0],
      ],
    );
  });

  test('the shown stories: the level (all at All) and every search word', () => {
    const stories = [
      story('S-1', { title: 'Login fails for a BUG report' }),
      story('S-2', { title: 'Bug in the invoice', descriptionPlain: 'after LOGIN' }),
      story('S-3', { title: 'Login page', storyLevel: ' backlog ' }),
      story('S-4', { title: 'Something', storyLevel: 'Someday' }),
    ];
    assert.deepEqual(ids(shownStories(stories, 'Active', searchWords('  login   bug '))), ['S-1', 'S-2']);
    assert.deepEqual(ids(shownStories(stories, 'all', searchWords('login'))), ['S-1', 'S-2', 'S-3']);
    assert.deepEqual(ids(shownStories(stories, 'Backlog', [])), ['S-3']);
    assert.deepEqual(ids(shownStories(stories, 'all', searchWords('s-4'))), ['S-4'], 'the id counts');
    assert.deepEqual([...levelCounts(stories)], [['Active', 2], ['NextSprint', 0], ['InRefinement', 0], ['Backlog', 1], ['all', 4]]);
    assert.deepEqual(stories.map(levelText), ['Active sprint', 'Active sprint', 'Backlog', 'Someday']);
    assert.equal(levelText(story('S-5', { storyLevel: ' ' })), 'No level');
  });

  test('the empty board says why', () => {
    assert.equal(emptyBoardText(true, 'Active'), 'No stories match the search.');
    assert.equal(emptyBoardText(false, 'all'), 'The app has no stories yet.');
    assert.equal(emptyBoardText(false, 'InRefinement'), 'No stories in in refinement.');
  });

  test('epics match on id, name and objective', () => {
    const epic: Epic = { epicId: 'E-1', name: 'Refunds', objective: 'Money back', numberOfStories: 0, numberOfStoryPoints: 0 };
    assert.ok(epicMatches(epic, searchWords('BACK e-1')));
    assert.ok(!epicMatches(epic, searchWords('refunds later')));
    assert.ok(storyMatches(story('S-1'), []));
  });
});

describe('what a save sends', () => {
  const saved = story('S-1', { title: 'Cancel an order', status: 'In progress', storyType: 'Feature', storyLevel: 'active', storyPoints: 3, descriptionPlain: 'Text' });
  const unchanged: StoryFields = { title: 'Cancel an order', status: 'In progress', level: 'Active', type: 'Feature', points: '3', description: 'Text' };

  test('only the fields that changed', () => {
    const cases: [Partial<StoryFields>, ReturnType<typeof collectStoryChange>][] = [
      [{}, {}],
      [{ title: '  Cancel an order ' }, {}],
      [{ title: '   ' }, {}],
      [{ title: ' Cancel orders ' }, { title: 'Cancel orders' }],
      [{ status: 'in progress' }, {}],
      [{ status: '' }, {}],
      [{ status: 'Done' }, { status: 'Done' }],
      [{ level: 'Backlog' }, { level: 'Backlog' }],
      [{ level: '' }, {}],
      [{ type: 'Bug' }, { type: 'Bug' }],
      [{ type: '' }, {}],
      [{ points: '2.5' }, {}],
      [{ points: '-1' }, {}],
      [{ points: '' }, {}],
      [{ points: ' 0 ' }, { points: 0 }],
      [{ description: '' }, { description: '' }],
      [{ description: 'Text\n' }, { description: 'Text\n' }],
    ];
    for (const [fields, expected] of cases) assert.deepEqual(collectStoryChange(saved, { ...unchanged, ...fields }), expected, JSON.stringify(fields));
  });

  test('a story without a description, points or level sends nothing for empty boxes', () => {
    const bare = story('S-2', { storyLevel: '', storyType: 'Task' });
    assert.deepEqual(collectStoryChange(bare, { title: 'S-2', status: 'To do', level: '', type: '', points: '', description: '' }), {});
  });

  test('points are whole numbers of 0 or more', () => {
    assert.deepEqual(['0', '13', ' 8 ', '2.5', '-1', '1e3', '', 'x', '99999999999999999999'].map(pointsOf), [0, 13, 8, undefined, undefined, undefined, undefined, undefined, undefined]);
  });

  test('a change applied in the view; a drop on its own column or level sends nothing', () => {
    const changed = applyStoryChange(story('S-1', { numberOfTasks: 2 }), { status: 'Done', level: 'Backlog', points: 5, tasks: ['One'] });
    assert.deepEqual([changed.status, changed.storyLevel, changed.storyPoints, changed.numberOfTasks], ['Done', 'Backlog', 5, 3]);
    assert.equal(dropChange(story('S-1', { status: ' to do' }), { status: 'To do' }), undefined);
    assert.deepEqual(dropChange(story('S-1'), { status: 'Done' }), { status: 'Done' });
    assert.equal(dropChange(story('S-1', { storyLevel: 'ACTIVE' }), { level: 'Active' }), undefined);
    assert.deepEqual(dropChange(story('S-1'), { level: 'NextSprint' }), { level: 'NextSprint' });
  });

  test('new stories: a title is needed; at All the level is Backlog; points and description only when given', () => {
    const form = { title: '  Print a slip ', type: 'Bug', level: 'Backlog', points: '2.5', description: '  ' };
    assert.deepEqual(newStoryRequest(form), { title: 'Print a slip', type: 'Bug', level: 'Backlog' });
    assert.deepEqual(newStoryRequest({ ...form, points: '2', description: 'Why' }), { title: 'Print a slip', type: 'Bug', level: 'Backlog', points: 2, description: 'Why' });
    assert.equal(newStoryRequest({ ...form, title: '  ' }), undefined);
  });

  test('epics: the name when trimmed, not empty and different; the objective when different', () => {
    const epic: Epic = { epicId: 'E-1', name: 'Refunds', objective: 'Money back', numberOfStories: 1, numberOfStoryPoints: 3 };
    assert.deepEqual(collectEpicChange(epic, { name: ' Refunds ', objective: 'Money back' }), {});
    assert.deepEqual(collectEpicChange(epic, { name: ' ', objective: '' }), { objective: '' });
    assert.deepEqual(collectEpicChange(epic, { name: 'Returns', objective: 'Money back' }), { name: 'Returns' });
  });

  test('stories from qap keep only fields of the right type', () => {
    assert.equal(asStory({ title: 'no id' }), undefined);
    assert.deepEqual(asStories([{ storyId: 'S-1', title: 'first' }, null, { storyId: 'S-1', title: 'again' }]).map((each) => each.title), ['first']);
    assert.deepEqual(asStory({ storyId: 'S-1', title: 7, storyPoints: '5', sortId: 2, url: 'https://x', extra: '<b>' }), {
      storyId: 'S-1',
      title: '',
      status: '',
      storyType: '',
      storyLevel: '',
      sortId: 2,
      url: 'https://x',
    });
  });
});
