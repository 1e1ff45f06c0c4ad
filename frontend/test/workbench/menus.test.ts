import { strict as assert } from 'node:assert';
import { afterEach, describe, test } from 'node:test';
import { cutIntoRuns, sortMenuEntries, splitGroup } from '../../src/workbench/base/menuOrder';
import { commandIconName, commandLabel, commandShortLabel } from '../../src/workbench/contrib/commandInfo';
import { manifest } from '../../src/workbench/contrib/manifest';
import { contextKeys } from '../../src/workbench/services/contextKeys';
import { isInCommandPalette, menuEntries } from '../../src/workbench/services/menus';

describe('splitGroup', () => {
  const cases: Array<[string | undefined, string, number]> = [
    ['navigation@2', 'navigation', 2],
    ['navigation', 'navigation', 0],
    ['1_open@x', '1_open', 0],
    ['inline@', 'inline', 0],
    ['a@1.5', 'a', 1.5],
    [undefined, '', 0],
    ['', '', 0],
  ];
  for (const [text, group, order] of cases) {
    test(`${JSON.stringify(text)} is group ${JSON.stringify(group)}, order ${order}`, () => {
      assert.deepEqual(splitGroup(text), { group, order });
    });
  }
});

describe('sortMenuEntries', () => {
  const entry = (command: string, group: string) => ({ command, ...splitGroup(group) });

  test('navigation first, other groups by collation, orders ascending, ties in manifest order', () => {
    const sorted = sortMenuEntries([
      entry('open1', '1_open@1'),
      entry('nav1', 'navigation@1'),
      entry('copy', '3_copy@1'),
      entry('navBare', 'navigation'),
      entry('open0', '1_open'),
      entry('tieA', '2_qap@1'),
      entry('tieB', '2_qap@1'),
      entry('ungrouped', ''),
    ]);
    assert.deepEqual(
      sorted.map((e) => e.command),
      ['navBare', 'nav1', 'ungrouped', 'open0', 'open1', 'tieA', 'tieB', 'copy'],
    );
  });

  test('runs cut consecutive entries of one group', () => {
    const runs = cutIntoRuns([entry('a', 'x@1'), entry('b', 'x@2'), entry('c', 'y'), entry('d', 'x')]);
    assert.deepEqual(
      runs.map((run) => run.map((e) => e.command)),
      [['a', 'b'], ['c'], ['d']],
    );
  });
});

describe('menuEntries against the context keys', () => {
  afterEach(() => contextKeys.set('qap.loggedIn', undefined));
  const titleOf = (menu: string, view: string) => menuEntries(menu, { view }).map((e) => `${e.group}:${commandShortLabel(e.command)}`);

  test('the App Explorer header: Search, Refresh, Show Plans, App menu', () => {
    assert.deepEqual(titleOf('view/title', 'qap.explorer'), [
      'navigation:Search App Explorer',
      'navigation:Refresh App Explorer',
      'navigation:Show Plans',
      'navigation:App: Run, Stop, Open…',
    ]);
  });

  test('the Portal header logged in: three buttons, then account before portal', () => {
    contextKeys.set('qap.loggedIn', true);
    assert.deepEqual(titleOf('view/title', 'qap.portal'), [
      'navigation:Open Board',
      'navigation:Open Feedback',
      'navigation:Refresh Mendix Portal',
      'account:Log In to Mendix Portal',
      'account:Log Out of Mendix Portal',
      'portal:Open Epics',
    ]);
  });

  test('the Portal header logged out: Refresh and Log In only', () => {
    contextKeys.set('qap.loggedIn', false);
    assert.deepEqual(titleOf('view/title', 'qap.portal'), ['navigation:Refresh Mendix Portal', 'navigation:Log In to Mendix Portal']);
    contextKeys.set('qap.loggedIn', undefined);
    assert.deepEqual(titleOf('view/title', 'qap.portal'), ['navigation:Refresh Mendix Portal', 'navigation:Log In to Mendix Portal']);
  });

  test('a view frame menu: the inner keys decide, and an unknown menu has no entries', () => {
    const entries = menuEntries('webview/context', { webviewId: 'qap.domainModel', webviewSection: 'entity', qapRef: 'E', qapName: 'Customer' });
    assert.deepEqual(
      entries.map((e) => e.command),
      [
        'qap.menu.details',
        'qap.menu.focus',
        'qap.menu.openSecurity',
        'qap.menu.annotate',
        'qap.menu.copyName',
        'qap.menu.copyRef',
        'qap.exportDiagram',
        'qap.copyDiagramImage',
      ],
    );
    // The export entries belong to the diagrams alone.
    const board = menuEntries('webview/context', { webviewId: 'qap.board', qapName: 'S-1' }).map((e) => e.command);
    assert.deepEqual(board, ['qap.menu.copyName']);
    assert.deepEqual(menuEntries('no/such/menu'), []);
    assert.deepEqual(menuEntries('explorer/context'), [], 'no resourceExtname here, so never shown');
  });

  test('palette visibility follows the first commandPalette entry', () => {
    assert.equal(isInCommandPalette('qap.openDomainModel'), true);
    assert.equal(isInCommandPalette('qap.openDocument'), false);
    assert.equal(isInCommandPalette('qap.localUrl'), false);
    contextKeys.set('qap.caddyInstalled', true);
    assert.equal(isInCommandPalette('qap.localUrl'), true);
    contextKeys.set('qap.caddyInstalled', false);
    // The export commands while a diagram is the active editor, and only then.
    assert.equal(isInCommandPalette('qap.exportDiagram'), false);
    contextKeys.set('qap.diagramActive', true);
    assert.deepEqual([isInCommandPalette('qap.exportDiagram'), isInCommandPalette('qap.copyDiagramImage')], [true, true]);
    contextKeys.set('qap.diagramActive', false);
    assert.equal(isInCommandPalette('qap.copyDiagramImage'), false);
  });
});

describe('manifest readers', () => {
  test('labels, short labels and icons', () => {
    assert.equal(manifest.contributes.commands.length, 38);
    assert.ok(manifest.contributes.commands.every((c) => c.category === 'QAP'));
    assert.equal(commandLabel('qap.searchExplorer'), 'QAP: Search App Explorer');
    assert.equal(commandLabel('some.unknown'), 'some.unknown');
    assert.equal(commandShortLabel('qap.menu.copyRef'), 'Copy Reference');
    assert.equal(commandIconName('qap.searchExplorer'), 'search');
    assert.equal(commandIconName('qap.menu.copyRef'), undefined);
  });

  test('the record cannot be changed', () => {
    assert.throws(() => {
      (manifest.contributes.commands as unknown as unknown[]).push({});
    });
  });
});
