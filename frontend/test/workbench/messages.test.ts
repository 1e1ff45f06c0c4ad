import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { showDialog } from '../../src/workbench/browser/dialog';
import { showNotification } from '../../src/workbench/browser/notifications';
import { setStatusBarMessage } from '../../src/workbench/browser/statusBar';
import { showErrorMessage, showInformationMessage, showWarningMessage, withProgress } from '../../src/workbench/services/messages';
import { createOutputChannel } from '../../src/workbench/services/output';
import { createStatusBarItem } from '../../src/workbench/services/statusBarItem';
import { MarkdownString } from '../../src/workbench/base/markdown';
import { installWorkbench, key, settle, texts, type TestPage } from '../dom';
import { registerCommand } from '../../src/workbench/services/commands';

let page: TestPage;
const toasts = () => [...page.document.querySelectorAll<HTMLElement>('#notifications .notification')];
const dialog = () => page.document.querySelector<HTMLElement>('#overlay .dialog');
const dialogButtons = () => [...page.document.querySelectorAll<HTMLButtonElement>('.dialog-buttons button')];

beforeEach(() => {
  page = installWorkbench();
  mock.timers.enable({ apis: ['setTimeout'] });
});
afterEach(() => mock.timers.reset());

describe('notification toasts', () => {
  test('without buttons: closes after 8 s, fading for 150 ms; an error after 15 s', async () => {
    const info = showNotification('info', 'Saved $(check) done');
    const error = showNotification('error', 'Failed');
    const [infoToast, errorToast] = toasts();
    assert.equal(infoToast.className, 'notification info');
    assert.equal(infoToast.getAttribute('role'), 'alert');
    assert.ok(infoToast.querySelector('.notification-icon .codicon-info'));
    assert.ok(infoToast.querySelector('.notification-message .codicon-check'));
    assert.equal(infoToast.querySelector('.notification-message')!.textContent, 'Saved  done');
    assert.ok(errorToast.querySelector('.notification-icon .codicon-error'));

    mock.timers.tick(7999);
    assert.equal(infoToast.classList.contains('closing'), false);
    mock.timers.tick(1);
    assert.equal(infoToast.classList.contains('closing'), true);
    assert.equal(await info, undefined);
    mock.timers.tick(149);
    assert.ok(infoToast.isConnected);
    mock.timers.tick(1);
    assert.equal(infoToast.isConnected, false);

    mock.timers.tick(15000 - 8150 - 1);
    assert.equal(errorToast.classList.contains('closing'), false);
    mock.timers.tick(1);
    assert.equal(await error, undefined);
  });

  test('only the three newest toasts show; an older one shows again when a newer one closes', () => {
    const shown = () => toasts().filter((toast) => !toast.hidden && !toast.classList.contains('closing')).map((toast) => toast.querySelector('.notification-message')!.textContent);
    const closers = ['one', 'two', 'three', 'four'].map((text) => showNotification('warning', text, ['OK']));
    assert.deepEqual(shown(), ['two', 'three', 'four']);
    closers[3].close();
    assert.deepEqual(shown(), ['one', 'two', 'three']);
    closers[1].close();
    assert.deepEqual(shown(), ['one', 'three']);
  });

  test('with buttons: stays; a button gives its label; the close action gives nothing', async () => {
    const first = showNotification('warning', 'Choose', ['Yes', 'No']);
    mock.timers.tick(60000);
    const toast = toasts()[0];
    assert.equal(toast.classList.contains('closing'), false);
    const buttons = [...toast.querySelectorAll<HTMLButtonElement>('.notification-buttons button')];
    assert.deepEqual(buttons.map((b) => [b.textContent, b.className]), [
      ['Yes', 'button'],
      ['No', 'button secondary'],
    ]);
    buttons[1].click();
    assert.equal(await first, 'No');

    const second = showNotification('info', 'Again', ['OK']);
    const close = toasts()[1].querySelector<HTMLButtonElement>('button.action')!;
    assert.equal(close.title, 'Clear Notification');
    close.click();
    assert.equal(await second, undefined);
  });

  test('with progress: a turning loading icon, a running bar, no timer; close() ends it', async () => {
    const toast = showNotification('info', 'Working', [], true);
    const element = toasts()[0];
    assert.ok(element.querySelector('.notification-icon .codicon-loading.codicon-modifier-spin'));
    assert.ok(element.querySelector('.progress-bit.busy'));
    mock.timers.tick(60000);
    assert.equal(element.classList.contains('closing'), false);
    toast.close();
    assert.equal(await toast, undefined);
  });
});

describe('messages', () => {
  test('non-modal: a toast with the detail after the message; the result is the item pressed', async () => {
    const items = [{ title: 'Retry' }, { title: 'Ignore' }];
    const result = showWarningMessage('It failed.', { detail: 'Try again.' }, ...items);
    const toast = toasts()[0];
    assert.equal(toast.querySelector('.notification-message')!.textContent, 'It failed. Try again.');
    toast.querySelectorAll<HTMLButtonElement>('.notification-buttons button')[0].click();
    assert.equal(await result, items[0]);
  });

  test('a record with a title is the first item, not the options', async () => {
    const result = showInformationMessage('Pick', { title: 'First' }, 'Second');
    assert.deepEqual(texts(toasts()[0].querySelectorAll('.notification-buttons button')), ['First', 'Second']);
    toasts()[0].querySelectorAll<HTMLButtonElement>('.notification-buttons button')[1].click();
    assert.equal(await result, 'Second');
  });

  test('a non-modal message without items is gone after 8 s, an error after 15 s', async () => {
    const info = showInformationMessage('Done.');
    const error = showErrorMessage('Broken.');
    mock.timers.tick(8000);
    assert.equal(await info, undefined);
    assert.equal(toasts()[1].classList.contains('closing'), false);
    mock.timers.tick(7000);
    assert.equal(await error, undefined);
  });

  test('modal with "Archive": buttons Archive and Cancel; Cancel and Escape give nothing', async () => {
    const archived = showWarningMessage('Archive the plan?', { modal: true, detail: 'Line one\nLine two' }, 'Archive');
    assert.deepEqual(dialogButtons().map((b) => [b.textContent, b.className]), [
      ['Archive', 'button'],
      ['Cancel', 'button secondary'],
    ]);
    assert.equal(dialog()!.getAttribute('aria-label'), 'Archive the plan?');
    assert.equal(dialog()!.getAttribute('aria-modal'), 'true');
    assert.equal(page.document.querySelector('.dialog-detail')!.textContent, 'Line one\nLine two');
    assert.ok(page.document.querySelector('.dialog-icon.warning .codicon-warning'));
    assert.equal(page.document.activeElement, dialogButtons()[0]);
    dialogButtons()[0].click();
    assert.equal(await archived, 'Archive');
    assert.equal(page.document.getElementById('overlay')!.hidden, true);
    assert.equal(page.document.getElementById('overlay')!.children.length, 0);

    const cancelled = showWarningMessage('Archive?', { modal: true }, 'Archive');
    dialogButtons()[1].click();
    assert.equal(await cancelled, undefined);

    const escaped = showWarningMessage('Archive?', { modal: true }, 'Archive');
    let pageSawEscape = false;
    page.document.addEventListener('keydown', () => (pageSawEscape = true), true);
    const escape = key(page.document.body, 'Escape');
    assert.equal(await escaped, undefined);
    assert.equal(escape.defaultPrevented, true);
    assert.equal(pageSawEscape, false, 'Escape is caught before anything else on the page');
    key(page.document.body, 'Escape');
    assert.equal(pageSawEscape, true, 'and no longer once the dialog is gone');
  });

  test('modal without items shows OK, which gives nothing; a new dialog replaces the open one', async () => {
    const first = showDialog('info', 'First', undefined, ['A']);
    const second = showInformationMessage('Second', { modal: true });
    assert.equal(await first, undefined);
    assert.equal(page.document.querySelectorAll('.dialog').length, 1);
    assert.deepEqual(texts(dialogButtons()), ['OK']);
    assert.equal(page.document.querySelector('.dialog-detail'), null);
    dialogButtons()[0].click();
    assert.equal(await second, undefined);
  });
});

describe('withProgress', () => {
  test('location 15: a progress toast while the task runs, closed when it fails', async () => {
    let fail!: (error: Error) => void;
    const result = withProgress({ location: 15, title: 'Loading stories' }, () => new Promise((_r, reject) => (fail = reject)));
    const toast = toasts()[0];
    assert.equal(toast.querySelector('.notification-message')!.textContent, 'Loading stories');
    assert.ok(toast.querySelector('.codicon-loading.codicon-modifier-spin'));
    fail(new Error('no answer'));
    await assert.rejects(result, /no answer/);
    assert.ok(toast.classList.contains('closing'));
  });

  test('location 10: a progress item in the status bar with "Working…" by default, removed at the end', async () => {
    let finish!: (value: number) => void;
    const result = withProgress({ location: 10 }, (progress, token) => {
      progress.report({ message: 'ignored' });
      assert.equal(token.isCancellationRequested, false);
      return new Promise<number>((resolve) => (finish = resolve));
    });
    const item = page.document.querySelector<HTMLElement>('.status-left .status-item')!;
    assert.equal(item.textContent, ' Working…');
    assert.equal(item.title, 'Working…');
    assert.ok(item.querySelector('.codicon-loading.codicon-modifier-spin'));
    finish(7);
    assert.equal(await result, 7);
    assert.equal(item.isConnected, false);
  });
});

describe('the status bar', () => {
  const message = () => page.document.querySelector('.status-message')!;

  test('a message times out unless a newer one replaced it; dispose clears only its own', () => {
    setStatusBarMessage('$(check) Copied', 3000);
    assert.ok(message().querySelector('.codicon-check'));
    mock.timers.tick(1000);
    const newer = setStatusBarMessage('Newer');
    mock.timers.tick(5000);
    assert.equal(message().textContent, 'Newer', "the older one's timer does not clear the newer");
    const newest = setStatusBarMessage('Newest', 3000);
    newer.dispose();
    assert.equal(message().textContent, 'Newest');
    mock.timers.tick(3000);
    assert.equal(message().textContent, '');
    newest.dispose();
  });

  test('items: hidden at first, drawn on every change, clickable with a command', async () => {
    const ran: unknown[] = [];
    const registration = registerCommand('test.item', (...args) => ran.push(args));
    const item = createStatusBarItem();
    const element = page.document.querySelectorAll<HTMLElement>('.status-left .status-item');
    const last = element[element.length - 1];
    assert.equal(last.hidden, true);
    item.text = '$(account) Demo';
    item.tooltip = new MarkdownString('**Demo** user').appendText(' a_b (c)');
    item.show();
    assert.equal(last.hidden, false);
    assert.equal(last.textContent, ' Demo');
    assert.equal(last.title, 'Demo user a_b (c)');
    assert.equal(last.classList.contains('clickable'), false);
    item.command = { command: 'test.item', arguments: [1] };
    assert.equal(last.classList.contains('clickable'), true);
    last.click();
    await settle();
    assert.deepEqual(ran, [[]], 'run without arguments');
    item.hide();
    assert.equal(last.hidden, true);
    item.dispose();
    assert.equal(last.isConnected, false);
    registration.dispose();
  });
});

describe('output channels', () => {
  test('write to the console after the channel name', () => {
    const log = mock.method(console, 'log', () => {});
    const warn = mock.method(console, 'warn', () => {});
    const channel = createOutputChannel('QAP');
    channel.appendLine('hello');
    channel.warn('careful', 2);
    channel.show();
    assert.deepEqual(log.mock.calls[0].arguments, ['[QAP]', 'hello']);
    assert.deepEqual(warn.mock.calls[0].arguments, ['[QAP] warn', 'careful', 2]);
    log.mock.restore();
    warn.mock.restore();
  });
});
