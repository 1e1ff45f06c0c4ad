import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { CancellationTokenSource } from '../../src/workbench/base/cancellation';
import { ThemeIcon } from '../../src/workbench/base/themables';
import { shownQuickInput } from '../../src/workbench/browser/quickInput';
import { createInputBox, showInputBox } from '../../src/workbench/services/inputBox';
import { createQuickPick, showQuickPick } from '../../src/workbench/services/quickPick';
import { installWorkbench, key, press, settle, texts, type TestPage } from '../dom';

let page: TestPage;

const widget = () => page.document.querySelector<HTMLElement>('.quick-input-widget');
const input = () => widget()!.querySelector<HTMLInputElement>('input.quick-input-box')!;
const rows = () => [...page.document.querySelectorAll<HTMLElement>('.quick-input-row')];
const labels = () => texts(rows().map((row) => row.querySelector('.label')!));
const message = () => widget()!.querySelector<HTMLElement>('.quick-input-message')!;
function type(text: string): void {
  input().value = text;
  input().dispatchEvent(new page.window.Event('input', { bubbles: true }));
}

beforeEach(() => {
  page = installWorkbench();
});
afterEach(() => shownQuickInput()?.hide());

describe('showQuickPick', () => {
  test('Enter gives the active item; arrows move and wrap', async () => {
    const result = showQuickPick(['Alpha', { label: 'Beta', description: 'second' }, 'Gamma'], { placeHolder: 'Pick one', title: 'Title' });
    await settle();
    assert.equal(input().placeholder, 'Pick one');
    assert.equal(widget()!.querySelector('.quick-input-title .title')!.textContent, 'Title');
    assert.equal(page.document.activeElement, input());
    assert.deepEqual(labels(), ['Alpha', 'Beta', 'Gamma']);
    key(input(), 'ArrowUp');
    assert.equal(rows()[2].getAttribute('aria-selected'), 'true');
    key(input(), 'ArrowDown');
    key(input(), 'ArrowDown');
    assert.equal(rows()[1].getAttribute('aria-selected'), 'true');
    assert.equal(rows()[1].querySelector('.description')!.textContent, 'second');
    const enter = key(input(), 'Enter');
    assert.equal(enter.defaultPrevented, true);
    assert.deepEqual(await result, { label: 'Beta', description: 'second' });
    assert.equal(widget(), null);
  });

  test('Escape gives nothing; Enter on "No matching results" does nothing and the widget stays', async () => {
    const result = showQuickPick(Promise.resolve(['Alpha']));
    await settle();
    type('zzz');
    assert.equal(widget()!.querySelector('.quick-input-empty')!.textContent, 'No matching results');
    key(input(), 'Enter');
    assert.ok(widget());
    key(input(), 'Escape');
    assert.equal(await result, undefined);
    assert.equal(widget(), null);
  });

  test('multiple choice: picked items start chosen; Ctrl+Space and clicks flip; Enter gives the chosen in given order', async () => {
    const items = [{ label: 'A' }, { label: 'B', picked: true }, { label: 'C' }];
    const result = showQuickPick(items, { canPickMany: true });
    await settle();
    const boxes = () => rows().map((row) => row.querySelector<HTMLInputElement>('input[type=checkbox]')!.checked);
    assert.deepEqual(boxes(), [false, true, false]);
    key(input(), ' ', { ctrlKey: true });
    rows()[2].click();
    assert.deepEqual(boxes(), [true, true, true]);
    rows()[1].click();
    assert.ok(widget(), 'a click in multiple choice does not accept');
    key(input(), 'Enter');
    assert.deepEqual(await result, [items[0], items[2]]);
  });

  test('multiple choice: Enter with nothing chosen gives the empty list, Escape gives nothing', async () => {
    const empty = showQuickPick(['A'], { canPickMany: true });
    await settle();
    key(input(), 'Enter');
    assert.deepEqual(await empty, []);
    const cancelled = showQuickPick(['A'], { canPickMany: true });
    await settle();
    key(input(), 'Escape');
    assert.equal(await cancelled, undefined);
  });

  test('a click accepts in single choice; a press on a row keeps the focus in the input', async () => {
    const result = showQuickPick(['A', 'B']);
    await settle();
    assert.equal(press(rows()[1], 'mousedown').defaultPrevented, true);
    rows()[1].click();
    assert.equal(await result, 'B');
  });

  test('busy and empty while the items come; a failing promise leaves it so until cancelled', async () => {
    const error = mock.method(console, 'error', () => {});
    let fail!: (reason: unknown) => void;
    const result = showQuickPick(new Promise<string[]>((_resolve, reject) => (fail = reject)));
    assert.equal(widget()!.querySelector('.quick-input-progress')!.classList.contains('busy'), true);
    assert.equal(widget()!.querySelector('.quick-input-empty'), null, 'no "No matching results" while busy');
    fail(new Error('no items'));
    await settle();
    assert.equal(widget()!.querySelector('.quick-input-progress')!.classList.contains('busy'), true);
    key(input(), 'Escape');
    assert.equal(await result, undefined);
    error.mock.restore();
  });

  test('cancelling the token settles with nothing; another widget shown hides this one', async () => {
    const source = new CancellationTokenSource();
    const first = showQuickPick(['A'], {}, source.token);
    source.cancel();
    assert.equal(await first, undefined);
    assert.equal(widget(), null);

    const second = showQuickPick(['A']);
    const third = showQuickPick(['B']);
    assert.equal(await second, undefined);
    await settle();
    assert.deepEqual(labels(), ['B']);
    key(input(), 'Enter');
    assert.equal(await third, 'B');
  });

  test('filtering holds separators back; highlights mark the query; icons come first', async () => {
    void showQuickPick([
      { label: 'Models', kind: -1 },
      { label: '$(symbol-class) Customer', iconPath: new ThemeIcon('database') },
      { label: 'Order' },
      { label: 'Flows', kind: -1 },
      { label: 'ACT_Order' },
      { label: '', kind: -1 },
      { label: 'Other' },
    ]);
    await settle();
    assert.deepEqual(
      rows().map((row) => [row.classList.contains('first-of-group'), row.querySelector('.separator-label')?.textContent]),
      [
        [true, 'Models'],
        [false, undefined],
        [true, 'Flows'],
        [true, undefined],
      ],
    );
    const first = rows()[0].querySelector('.label')!;
    assert.ok(first.children[0].classList.contains('codicon-database'));
    assert.ok(first.children[1].classList.contains('codicon-symbol-class'));

    type('order');
    assert.deepEqual(labels(), ['Order', 'ACT_Order']);
    assert.equal(rows()[0].querySelector('.separator-label')!.textContent, 'Models');
    assert.equal(rows()[1].querySelector('.separator-label')!.textContent, 'Flows');
    assert.deepEqual(texts(widget()!.querySelectorAll('.highlight')), ['Order', 'Order']);

    type('cust');
    assert.equal(rows().length, 1);
    assert.equal(rows()[0].querySelector('.highlight')!.textContent, 'Cust');
    type('symbol');
    assert.equal(rows().length, 0);
  });

  test('losing the focus closes it after 100 ms, but not while the window itself has no focus', async () => {
    mock.timers.enable({ apis: ['setTimeout'] });
    try {
      let windowFocused = false;
      page.document.hasFocus = () => windowFocused;
      const result = showQuickPick(['A']);
      input().blur();
      mock.timers.tick(150);
      assert.ok(widget(), 'switching to another program leaves it open');

      windowFocused = true;
      const elsewhere = page.document.createElement('button');
      page.document.body.append(elsewhere);
      input().focus();
      elsewhere.focus();
      mock.timers.tick(99);
      assert.ok(widget());
      mock.timers.tick(1);
      assert.equal(widget(), null);
      assert.equal(await result, undefined);
    } finally {
      mock.timers.reset();
    }
  });
});

describe('QuickPick', () => {
  test('accepting fires onDidAccept with selectedItems and stays shown; Enter on nothing gives []', async () => {
    const pick = createQuickPick<{ label: string; id: number }>();
    const accepted: unknown[] = [];
    const values: string[] = [];
    let hidden = 0;
    pick.onDidAccept(() => accepted.push(pick.selectedItems));
    pick.onDidChangeValue((value) => values.push(value));
    pick.onDidHide(() => (hidden += 1));
    pick.placeholder = 'Search';
    pick.show();
    pick.items = [
      { label: 'One', id: 1 },
      { label: 'Two', id: 2 },
    ];
    pick.busy = true;
    assert.deepEqual(labels(), ['One', 'Two']);
    assert.equal(input().placeholder, 'Search');
    key(input(), 'ArrowDown');
    key(input(), 'Enter');
    assert.ok(widget());
    type('nothing');
    key(input(), 'Enter');
    assert.deepEqual(accepted, [[{ label: 'Two', id: 2 }], []]);
    assert.deepEqual(values, ['nothing']);
    assert.equal(pick.value, 'nothing');
    assert.deepEqual(pick.activeItems, []);
    pick.value = 'One';
    assert.equal(input().value, 'One');
    assert.deepEqual(labels(), ['One']);
    pick.dispose();
    assert.equal(hidden, 1);
    assert.equal(widget(), null);
  });

  test('a throwing listener is written to the console and the widget stays usable', () => {
    const error = mock.method(console, 'error', () => {});
    const pick = createQuickPick();
    let second = 0;
    pick.onDidAccept(() => {
      throw new Error('listener failed');
    });
    pick.onDidAccept(() => (second += 1));
    pick.items = [{ label: 'A' }];
    pick.show();
    key(input(), 'Enter');
    key(input(), 'Enter');
    assert.equal(second, 2);
    assert.equal(error.mock.callCount(), 2);
    error.mock.restore();
    pick.hide();
  });
});

describe('InputBox and showInputBox', () => {
  test('input box mode: no list, the prompt or the default message, buttons fire their record', () => {
    const box = createInputBox();
    const triggered: unknown[] = [];
    let accepted = 0;
    box.onDidTriggerButton((button) => triggered.push(button));
    box.onDidAccept(() => (accepted += 1));
    const button = { iconPath: new ThemeIcon('link-external'), tooltip: 'Make a token' };
    box.show();
    assert.equal(message().textContent, "Press 'Enter' to confirm or 'Escape' to cancel");
    assert.equal(widget()!.querySelector<HTMLElement>('.quick-input-title')!.hidden, true);
    box.prompt = 'Your token';
    box.password = true;
    box.buttons = [button];
    assert.equal(message().textContent, 'Your token');
    assert.equal(input().type, 'password');
    const action = widget()!.querySelector<HTMLElement>('.quick-input-title button.action')!;
    assert.equal(action.title, 'Make a token');
    action.click();
    assert.deepEqual(triggered, [button]);
    key(input(), 'Enter');
    assert.equal(accepted, 1);
    assert.ok(widget(), 'Enter leaves an InputBox shown');
    assert.equal(rows().length, 0);
    box.validationMessage = 'Wrong';
    assert.equal(message().textContent, 'Wrong');
    assert.equal(message().classList.contains('error'), true);
    box.validationMessage = undefined;
    assert.equal(message().classList.contains('error'), false);
    box.hide();
  });

  test('validation shows in the error box and blocks Enter until the text is valid', async () => {
    const result = showInputBox({
      prompt: 'Name',
      value: 'x',
      validateInput: (text) => (text.length < 3 ? 'At least 3 characters.' : undefined),
    });
    await settle();
    assert.equal(message().textContent, 'At least 3 characters.');
    assert.ok(message().classList.contains('error'));
    key(input(), 'Enter');
    await settle();
    assert.ok(widget(), 'not accepted while invalid');
    type('xyz');
    await settle();
    assert.equal(message().textContent, 'Name');
    key(input(), 'Enter');
    assert.equal(await result, 'xyz');
    assert.equal(widget(), null);
  });

  test('Escape gives nothing; a failing validateInput leaves the box as it was', async () => {
    const error = mock.method(console, 'error', () => {});
    const result = showInputBox({
      validateInput: () => {
        throw new Error('broken');
      },
    });
    await settle();
    key(input(), 'Enter');
    await settle();
    assert.ok(widget());
    assert.equal(message().classList.contains('error'), false);
    key(input(), 'Escape');
    assert.equal(await result, undefined);
    error.mock.restore();
  });

  test('an older, slower validation does not overwrite a newer one', async () => {
    const answers = new Map<string, (message: string) => void>();
    void showInputBox({ validateInput: (text) => new Promise<string>((resolve) => answers.set(text, resolve)) });
    type('a');
    type('ab');
    answers.get('ab')!('');
    await settle();
    answers.get('a')!('Too short.');
    await settle();
    assert.equal(message().classList.contains('error'), false);
  });
});

describe('a quick pick of many items', () => {
  const ROW = 22;
  const many = (count: number) => Array.from({ length: count }, (_, i) => ({ label: `Item ${i}`, description: i % 2 ? 'odd' : 'even' }));
  const list = () => widget()!.querySelector<HTMLElement>('.quick-input-list')!;
  const active = () => rows().find((row) => row.getAttribute('aria-selected') === 'true');
  function scroll(top: number): void {
    list().scrollTop = top;
    list().dispatchEvent(new page.window.Event('scroll'));
  }

  test('only the rows in view are drawn; keys reach every item and keep the active one drawn and named', async () => {
    const items = many(10000);
    const result = showQuickPick(items);
    await settle();
    assert.ok(rows().length <= 25, `${rows().length} rows in the DOM`);
    assert.equal(widget()!.querySelector<HTMLElement>('.quick-input-rows')!.style.height, `${10000 * ROW}px`);
    assert.deepEqual(
      ['aria-posinset', 'aria-setsize'].map((name) => rows()[0].getAttribute(name)),
      ['1', '10000'],
    );
    assert.equal(input().getAttribute('aria-activedescendant'), active()!.id);

    key(input(), 'ArrowUp');
    assert.equal(active()!.querySelector('.label')!.textContent, 'Item 9999');
    assert.equal(list().scrollTop, (10000 - 20) * ROW);
    assert.equal(input().getAttribute('aria-activedescendant'), active()!.id);
    key(input(), 'ArrowDown');
    assert.equal(active()!.querySelector('.label')!.textContent, 'Item 0');
    assert.equal(list().scrollTop, 0);
    key(input(), 'PageDown');
    key(input(), 'PageDown');
    assert.equal(active()!.querySelector('.label')!.textContent, 'Item 38');
    key(input(), 'PageUp');
    assert.equal(active()!.querySelector('.label')!.textContent, 'Item 19');
    key(input(), 'Enter');
    assert.equal(await result, items[19]);
  });

  test('a click after scrolling takes the row under the pointer; typing filters every item', async () => {
    const items = many(5000);
    const result = showQuickPick(items, { matchOnDescription: true });
    await settle();
    scroll(4000 * ROW);
    const row = rows().find((element) => element.querySelector('.label')!.textContent === 'Item 4003')!;
    assert.ok(row, 'the rows at the new place are drawn');
    type('4999 odd');
    assert.deepEqual(labels(), ['Item 4999']);
    assert.equal(list().scrollTop, 0);
    type('');
    scroll(4000 * ROW);
    rows().find((element) => element.querySelector('.label')!.textContent === 'Item 4003')!.click();
    assert.equal(await result, items[4003]);
  });

  test('choices and group lines follow their items as rows are used again', async () => {
    const items = [{ label: 'First', kind: -1 }, ...many(200), { label: 'Second', kind: -1 }, { label: 'Last' }];
    const result = showQuickPick(items, { canPickMany: true });
    await settle();
    const chosen = () => rows().filter((row) => row.querySelector<HTMLInputElement>('input[type=checkbox]')!.checked).map((row) => row.querySelector('.label')!.textContent);
    rows()[1].click();
    assert.deepEqual(chosen(), ['Item 1']);
    scroll(190 * ROW);
    assert.deepEqual(chosen(), [], 'a reused row does not keep the choice of the row it showed');
    const last = rows().at(-1)!;
    assert.deepEqual([last.querySelector('.label')!.textContent, last.classList.contains('first-of-group'), last.getAttribute('aria-posinset')], ['Last', true, '201']);
    assert.equal(last.querySelector('.separator-label')!.textContent, 'Second');
    scroll(0);
    assert.deepEqual([rows()[0].classList.contains('first-of-group'), rows()[0].getAttribute('aria-posinset')], [true, '1']);
    assert.deepEqual(chosen(), ['Item 1']);
    key(input(), 'Enter');
    assert.deepEqual(await result, [items[2]]);
  });
});
