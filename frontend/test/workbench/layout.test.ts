import { strict as assert } from 'node:assert';
import { afterEach, describe, mock, test } from 'node:test';
import { renderIconText } from '../../src/workbench/browser/iconText';
import { setActivityBadge } from '../../src/workbench/browser/layout';
import { actionButton } from '../../src/workbench/browser/actionButton';
import { ContextMenu } from '../../src/workbench/browser/contextMenu';
import { showFolder } from '../../src/workbench/services/folderDisplay';
import { openManageMenu } from '../../src/workbench/services/manage';
import { startWorkbench } from '../../src/workbench/startup';
import { contextKeys } from '../../src/workbench/services/contextKeys';
import { installDom, installWorkbench, press, texts } from '../dom';

const scope = globalThis as unknown as { __qapEnv?: unknown };

function memoryStorage(initial: Record<string, string> = {}): Storage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (k: string) => (k in data ? data[k] : null),
    setItem: (k: string, v: string) => void (data[k] = v),
  } as unknown as Storage & { data: Record<string, string> };
}

afterEach(() => {
  delete scope.__qapEnv;
  ContextMenu.hide();
});

describe('the layout', () => {
  test('the body holds workbench row, status bar, overlay and notifications, with the table identities', () => {
    const { document } = installWorkbench();
    assert.deepEqual(
      [...document.body.children].map((child) => child.id),
      ['workbench', 'statusbar', 'overlay', 'notifications'],
    );
    assert.deepEqual(
      [...document.getElementById('workbench')!.children].map((child) => child.id),
      ['activitybar', 'sidebar', 'sash', 'editor'],
    );
    const container = document.querySelector<HTMLElement>('#activitybar .activities:first-child button.activity.active')!;
    assert.equal(container.title, 'QAP');
    assert.equal(container.getAttribute('aria-label'), 'QAP');
    assert.ok(container.querySelector('span.activity-icon'));
    assert.equal(container.querySelector<HTMLElement>('span.badge')!.hidden, true);
    const manage = document.querySelector<HTMLElement>('#activitybar .activities:last-child button.activity')!;
    assert.equal(manage.title, 'Manage');
    assert.ok(manage.querySelector('.codicon-settings-gear'));
    assert.equal(document.querySelector('#sidebar header.sidebar-title h2')!.textContent, 'QAP');
    assert.ok(document.querySelector('#sidebar > #views'));
    const sash = document.getElementById('sash')!;
    assert.equal(sash.getAttribute('role'), 'separator');
    assert.equal(sash.getAttribute('aria-orientation'), 'vertical');
    assert.equal(document.getElementById('tabs')!.getAttribute('role'), 'tablist');
    assert.equal(document.getElementById('tabs')!.hidden, true);
    assert.deepEqual(texts(document.querySelectorAll('#watermark dt')), ['Show All Commands', 'Search App Explorer', 'Open Folder', 'Open Settings']);
    assert.deepEqual(
      [...document.querySelectorAll('#watermark dd')].map((dd) => texts(dd.querySelectorAll('kbd'))),
      [['Ctrl', 'Shift', 'P'], ['Ctrl', 'T'], ['Ctrl', 'O'], ['Ctrl', ',']],
    );
    assert.deepEqual(
      [...document.getElementById('statusbar')!.children].map((child) => child.className),
      ['status-left', 'status-item status-message', 'status-right'],
    );
    const bell = document.querySelector<HTMLElement>('.status-right .status-item')!;
    assert.ok(bell.querySelector('.codicon-bell'));
    assert.equal(bell.title, 'Korvane Companion 0.7.2');
    assert.equal(document.getElementById('overlay')!.hidden, true);

    const badge = container.querySelector<HTMLElement>('span.badge')!;
    setActivityBadge(3);
    assert.deepEqual([badge.hidden, badge.textContent], [false, '3']);
    setActivityBadge(0);
    assert.equal(badge.hidden, true);
  });

  const stored: Array<[string | undefined, string]> = [
    [undefined, ''],
    ['0', ''],
    ['wide', ''],
    ['1000', '1000px'],
    ['250.5', '250.5px'],
  ];
  for (const [value, width] of stored) {
    test(`a stored width of ${JSON.stringify(value)} gives ${width || 'the 300px default'}`, () => {
      const storage = memoryStorage(value === undefined ? {} : { sidebarWidth: value });
      const { document } = installWorkbench(storage);
      assert.equal(document.getElementById('sidebar')!.style.width, width);
    });
  }

  test('dragging the sash keeps 170 to 800 px and stores the measured width once on release', () => {
    const storage = memoryStorage({ sidebarWidth: '1000' });
    const { document, window } = installWorkbench(storage);
    const sidebar = document.getElementById('sidebar')!;
    const sash = document.getElementById('sash')!;
    window.HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
      return { width: parseFloat(this.style.width) || 300 } as DOMRect;
    };
    press(sash, 'pointerdown', { clientX: 1000 });
    assert.ok(sash.classList.contains('active'));
    assert.ok(document.body.classList.contains('resizing'));
    press(sash, 'pointermove', { clientX: 1010 });
    assert.equal(sidebar.style.width, '800px', 'the first drag brings a stored 1000 back within the limits');
    press(sash, 'pointermove', { clientX: 0 });
    assert.equal(sidebar.style.width, '170px');
    press(sash, 'pointermove', { clientX: 500 });
    assert.equal(sidebar.style.width, '500px');
    press(sash, 'pointerup');
    assert.equal(storage.data.sidebarWidth, '500');
    assert.equal(sash.classList.contains('active'), false);
    assert.equal(document.body.classList.contains('resizing'), false);
    press(sash, 'pointermove', { clientX: 900 });
    assert.equal(sidebar.style.width, '500px', 'moves after the release are not followed');
  });
});

describe('pieces', () => {
  test('renderIconText: marks become codicons, turning with ~spin; the rest stays text', () => {
    installDom();
    const nodes = renderIconText('$(sync~spin) Syncing $(Bad) $(check)');
    assert.equal(nodes.length, 3);
    assert.equal((nodes[0] as Element).className, 'codicon codicon-sync codicon-modifier-spin');
    assert.equal((nodes[0] as Element).getAttribute('aria-hidden'), 'true');
    assert.equal(nodes[1].textContent, ' Syncing $(Bad) ');
    assert.equal((nodes[2] as Element).className, 'codicon codicon-check');
    assert.deepEqual(renderIconText('<b>markup</b>').map((node) => node.nodeType), [3], 'markup stays text');
  });

  test('an action button calls its handler and its click goes no further', () => {
    const { document } = installDom();
    let header = 0;
    let handled = 0;
    const parent = document.createElement('div');
    parent.addEventListener('click', () => (header += 1));
    const button = actionButton('refresh', 'Refresh', () => (handled += 1));
    parent.append(button);
    button.click();
    assert.deepEqual([handled, header], [1, 0]);
    assert.equal(button.className, 'action');
    assert.equal(button.getAttribute('aria-label'), 'Refresh');
    assert.ok(button.querySelector('.codicon-refresh'));
  });

  test('folder display: title and remote item with and without a folder', () => {
    const { document } = installWorkbench();
    showFolder('/home/me/Shop App');
    assert.equal(document.title, 'Shop App - Korvane Companion');
    const item = () => document.querySelector<HTMLElement>('.status-left .status-item.remote')!;
    assert.equal(item().textContent, ' Shop App');
    assert.equal(item().title, 'Open folder: /home/me/Shop App');
    showFolder('C:\\Work\\Sales');
    assert.equal(document.title, 'Sales - Korvane Companion');
    showFolder(null);
    assert.equal(document.title, 'Korvane Companion');
    assert.equal(item().textContent, ' Open Folder');
    assert.equal(item().title, 'Open a folder');
    assert.equal(document.querySelectorAll('.status-left .status-item').length, 1);
  });

  test('the Manage menu sits beside the button, no lower than its top, with its three groups', () => {
    const { document, window } = installWorkbench();
    window.innerWidth = 1000;
    window.innerHeight = 1000;
    const button = document.querySelector<HTMLElement>('#activitybar .activities:last-child button')!;
    button.getBoundingClientRect = () => ({ right: 48, top: 700 }) as DOMRect;
    openManageMenu(button, 720);
    const menu = document.querySelector<HTMLElement>('.context-menu')!;
    assert.equal(menu.style.left, '50px');
    assert.equal(menu.style.top, '700px');
    assert.deepEqual(
      [...menu.children].map((child) => (child.classList.contains('separator') ? '|' : `${child.querySelector('.label')!.textContent} ${child.querySelector('.keys')!.textContent}`.trim())),
      ['Command Palette... Ctrl+Shift+P', 'Settings Ctrl+,', '|', 'Open Folder... Ctrl+O', 'Reload Window Ctrl+R', '|', 'About Korvane Companion'],
    );
    menu.querySelectorAll<HTMLElement>('.menu-item')[4].click();
    const dialog = document.querySelector<HTMLElement>('#overlay .dialog')!;
    assert.equal(dialog.querySelector('.dialog-message')!.textContent, 'Korvane Companion');
    assert.equal(
      dialog.querySelector('.dialog-detail')!.textContent,
      'Version 0.7.2\nThe App Explorer, Mendix Portal and diagrams of the Korvane Companion extension, as a desktop app.',
    );
    assert.deepEqual(texts(dialog.querySelectorAll('button')), ['OK']);
  });
});

describe('start-up', () => {
  const environment = (folder: string | null) => ({ folder, version: 'Korvane Companion 0.1.0', state: {} });

  test('without an environment record only the bare layout is drawn', () => {
    const { document } = installDom();
    const error = mock.method(console, 'error', () => {});
    startWorkbench({ activateExtension: () => assert.fail('not activated') });
    assert.deepEqual(error.mock.calls[0].arguments, ['The host did not give its environment.']);
    error.mock.restore();
    assert.ok(document.getElementById('workbench'));
    assert.equal(document.querySelectorAll('.notification').length, 0);
    assert.equal(document.querySelector('.status-left')!.children.length, 0);
  });

  test('without a folder: the title, " Open Folder", the notification and the version for 4 s', () => {
    mock.timers.enable({ apis: ['setTimeout'] });
    try {
      const { document } = installDom();
      scope.__qapEnv = environment(null);
      const steps: string[] = [];
      startWorkbench({
        loadStoredState: () => steps.push('state'),
        activateExtension: () => steps.push('activate'),
      });
      assert.deepEqual(steps, ['state', 'activate']);
      assert.equal(document.title, 'Korvane Companion');
      assert.equal(document.querySelector('.status-item.remote')!.textContent, ' Open Folder');
      assert.equal(contextKeys.snapshot()['qap.caddyInstalled'], false);
      const toast = document.querySelector('.notification.info')!;
      assert.equal(toast.querySelector('.notification-message')!.textContent, 'Open the folder of a Mendix project to see its modules.');
      assert.deepEqual(texts(toast.querySelectorAll('.notification-buttons button')), ['Open Folder']);
      assert.equal(document.querySelector('.status-message')!.textContent, 'Korvane Companion 0.1.0');
      mock.timers.tick(4000);
      assert.equal(document.querySelector('.status-message')!.textContent, '');
    } finally {
      mock.timers.reset();
    }
  });

  test('a failing activation shows its error and the workbench goes on', () => {
    const { document } = installDom();
    scope.__qapEnv = environment('/p/Shop');
    startWorkbench({
      activateExtension: () => {
        throw new Error('no qap');
      },
    });
    assert.deepEqual(texts(document.querySelectorAll('.notification.error .notification-message')), ['The extension did not start: no qap']);
    assert.equal(document.querySelectorAll('.notification.info').length, 0, 'with a folder, no open-folder notification');
    assert.equal(document.title, 'Shop - Korvane Companion');
  });

  test('an activation whose promise fails later shows the same error; a thrown text shows as text', async () => {
    const { document } = installDom();
    scope.__qapEnv = environment('/p/Shop');
    startWorkbench({ activateExtension: () => Promise.reject(new Error('late')) });
    await new Promise((resolve) => setImmediate(resolve));
    installDom();
    startWorkbench({
      activateExtension: () => {
        throw 'plain text';
      },
    });
    assert.deepEqual(texts(document.querySelectorAll('.notification.error .notification-message')), ['The extension did not start: late']);
    assert.deepEqual(texts(globalThis.document.querySelectorAll('.notification.error .notification-message')), [
      'The extension did not start: plain text',
    ]);
  });
});
