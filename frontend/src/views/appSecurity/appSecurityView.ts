// The app security view: its three modes, its controls, its messages from the panel, and the
// redraw that fills the mode's area, the header, the count, the key and the footer.
import { find } from '../shared/dom';
import { showEditMode } from '../shared/editMode';
import { fillKey } from '../shared/key';
import { listenViewKeys } from '../shared/keys';
import type { ViewMessage } from '../shared/messageLoop';
import { setStatus, showError, showReadingMessage } from '../shared/status';
import { post } from '../shared/viewApi';
import { countText, placeText, readAppSecurity, shownGroups, type AppSecurity } from './appData';
import { appSecurityKey, modeFooter, type AppMode } from './appSecurityKey';
import { Grid } from './grid';
import { LanesDrawing, lanesFooter } from './lanes';
import { drawSettings } from './settings';

const MODES: readonly AppMode[] = ['grid', 'lanes', 'settings'];
const input = (selector: string) => find<HTMLInputElement>(selector);

export class AppSecurityView {
  app: AppSecurity | undefined;
  mode: AppMode = 'grid';
  editing = false;
  busy = false;
  private readonly folded = new Set<string>();
  private needsFit = true;
  private readonly grid = new Grid(find('#grid')!);
  private readonly lanes: LanesDrawing;

  constructor() {
    this.lanes = new LanesDrawing({
      openModule: (role) => post({ type: 'openModule', module: role.module, role: role.qualifiedName }),
      lit: (target) => {
        if (this.mode === 'lanes' && this.app) this.footer(lanesFooter(this.app, target));
      },
    });
    find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
    find('#edit')?.addEventListener('click', () => post({ type: 'edit', on: !this.editing }));
    find('#stop-editing')?.addEventListener('click', () => post({ type: 'edit', on: false }));
    find('#fit')?.addEventListener('click', () => this.lanes.fit());
    find('#show-grid')?.addEventListener('click', () => this.switchMode('grid', true));
    find('#show-lanes')?.addEventListener('click', () => this.switchMode('lanes', true));
    find('#show-settings')?.addEventListener('click', () => this.switchMode('settings', true));
    find('#search')?.addEventListener('input', () => this.filtersChanged());
    for (const selector of ['#own-only', '#only-gaps']) find(selector)?.addEventListener('change', () => this.filtersChanged());
    listenViewKeys({ search: input('#search'), escape: () => this.lanes.pin(undefined) });
  }

  handle(message: ViewMessage): void {
    if (showReadingMessage(message)) return;
    switch (message.type) {
      case 'appSecurity':
        return this.received(message);
      case 'editing':
        this.setEditing(message.on === true);
        this.redraw();
        return;
      case 'changing':
        this.busy = true;
        setStatus('Writing the change to the project…');
        this.redraw();
        return;
      case 'changeFailed':
        this.busy = false;
        showError(`Could not change it: ${String(message.message ?? '')}`);
        this.redraw();
        return;
    }
  }

  private received(message: ViewMessage): void {
    const first = this.app === undefined;
    this.app = readAppSecurity(message.app);
    if (first && MODES.includes(message.mode as AppMode)) this.switchMode(message.mode as AppMode, false, false);
    this.busy = false;
    this.setEditing(message.editing === true);
    if (first) this.needsFit = true;
    find('#place')!.textContent = placeText(this.app);
    setStatus('');
    this.redraw();
  }

  private setEditing(on: boolean): void {
    this.editing = on;
    showEditMode(on);
  }

  /** `byUser`: the user switched, so the host keeps the mode for new panels. */
  private switchMode(mode: AppMode, byUser: boolean, redraw = true): void {
    this.mode = mode;
    for (const each of MODES) find(`#show-${each}`)?.setAttribute('aria-pressed', String(each === mode));
    find('#grid')!.hidden = mode !== 'grid';
    find('#lanes')!.hidden = mode !== 'lanes';
    find('#settings')!.hidden = mode !== 'settings';
    find('#filters')!.hidden = mode === 'settings';
    if (mode === 'lanes') this.needsFit = true;
    if (byUser) post({ type: 'mode', mode });
    if (redraw) this.redraw();
  }

  private filtersChanged(): void {
    this.needsFit = true;
    this.redraw();
  }

  private send(message: { type: string; [field: string]: unknown }): void {
    this.busy = true;
    post(message);
    this.redraw();
  }

  private footer(text: string): void {
    const footer = find('#footer');
    if (footer) footer.textContent = text;
  }

  redraw(): void {
    fillKey(find('#key'), appSecurityKey(this.mode));
    const app = this.app;
    if (!app) return;
    const groups = shownGroups(app, {
      search: input('#search')?.value ?? '',
      ownOnly: !!input('#own-only')?.checked,
      onlyGaps: !!input('#only-gaps')?.checked,
    });
    const count = find('#count');
    if (count) count.textContent = countText(app, groups);
    if (this.mode === 'grid') {
      this.footer(modeFooter('grid', this.editing));
      this.grid.draw(
        { app, groups, folded: this.folded, editing: this.editing, busy: this.busy },
        {
          fold: (module) => {
            if (this.folded.has(module)) this.folded.delete(module);
            else this.folded.add(module);
            this.redraw();
          },
          openModule: (role) => post({ type: 'openModule', module: role.module, role: role.qualifiedName }),
          roleGrant: (userRole, moduleRole, on) => this.send({ type: 'roleGrant', userRole, moduleRole, on }),
        },
      );
    } else if (this.mode === 'lanes') {
      this.lanes.draw(app, groups);
      if (this.needsFit) {
        this.needsFit = false;
        this.lanes.fit();
      }
    } else {
      this.footer(modeFooter('settings', this.editing));
      drawSettings(
        find('#settings')!,
        { app, editing: this.editing, busy: this.busy },
        {
          set: (setting, value) => this.send({ type: 'set', setting, value }),
          demoUser: (type, name) => post(name === undefined ? { type } : { type, name }),
          error: (text) => showError(text),
        },
      );
    }
  }
}
