// The module security view: its controls, its messages from the panel, and the redraw that
// puts the chosen mode into `#grid` with the count and the key.
import { find } from '../shared/dom';
import { showEditMode } from '../shared/editMode';
import { fillKey } from '../shared/key';
import { isTyping, listenViewKeys } from '../shared/keys';
import type { ViewMessage } from '../shared/messageLoop';
import { setStatus, showError, showReadingMessage } from '../shared/status';
import { post } from '../shared/viewApi';
import { DocumentsMode, documentsCount } from './documentsMode';
import { EntitiesMode, entitiesCount, passingEntities } from './entitiesMode';
import { fillRoleList } from './roleList';
import type { EntityEdit } from './rulesTable';
import { securityKey } from './securityKey';
import { modulesInListOrder, readDocument, readEntity, readSecurity, type DocumentKind, type SecuredModule } from './securityData';
import { SecurityViewState, type Mode } from './viewState';

const input = (selector: string) => find<HTMLInputElement>(selector);
const textOf = (value: unknown) => (typeof value === 'string' ? value : undefined);

export class SecurityView {
  readonly state = new SecurityViewState();
  private readonly documents = new DocumentsMode();
  private readonly entities = new EntitiesMode();
  private readonly grid = find('#grid')!;
  private readonly roleSelect = find<HTMLSelectElement>('#role')!;

  constructor() {
    find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
    find('#app-security')?.addEventListener('click', () => post({ type: 'appSecurity' }));
    find('#edit')?.addEventListener('click', () => post({ type: 'edit', on: !this.state.editing }));
    find('#stop-editing')?.addEventListener('click', () => post({ type: 'edit', on: false }));
    find('#show-documents')?.addEventListener('click', () => this.switchMode('documents'));
    find('#show-entities')?.addEventListener('click', () => this.switchMode('entities'));
    for (const toggle of document.querySelectorAll<HTMLElement>('#kinds [data-kind]')) {
      toggle.addEventListener('click', () => {
        const kind = toggle.dataset.kind as DocumentKind;
        if (this.state.kinds.has(kind)) this.state.kinds.delete(kind);
        else this.state.kinds.add(kind);
        toggle.setAttribute('aria-pressed', String(this.state.kinds.has(kind)));
        this.redraw();
      });
    }
    find('#search')?.addEventListener('input', () => this.redraw());
    for (const selector of ['#role', '#unused', '#excluded']) find(selector)?.addEventListener('change', () => this.redraw());
    listenViewKeys({ search: input('#search') });
    window.addEventListener('keydown', (event) => this.arrowKey(event));
  }

  handle(message: ViewMessage): void {
    if (showReadingMessage(message)) return;
    switch (message.type) {
      case 'security':
        return this.received(message);
      case 'select':
        return this.select(textOf(message.module), textOf(message.role));
      case 'editing':
        this.setEditing(message.on === true);
        this.redraw();
        return;
      case 'changed':
        return this.changed(message.document);
      case 'changeFailed':
        return this.changeFailed(String(message.name ?? ''), String(message.role ?? ''), String(message.message ?? ''));
      case 'entityChanged':
        return this.entityChanged(message.entity);
      case 'entityChangeFailed':
        this.state.entityPending = '';
        if (message.message) showError(`Could not change the access to ${String(message.entity ?? '')}: ${String(message.message)}`);
        this.redraw();
        return;
    }
  }

  private received(message: ViewMessage): void {
    const state = this.state;
    state.security = readSecurity(message.security);
    state.grants.clear();
    const asked = textOf(message.module) ?? state.waiting?.module;
    const role = textOf(message.role) ?? (textOf(message.module) === undefined ? state.waiting?.role : undefined);
    state.waiting = undefined;
    const shown = asked !== undefined && state.showModule(asked);
    if (!shown && !state.moduleNamed(state.module)) state.module = state.chosenModule()?.module ?? '';
    find('#name')!.textContent = 'Security';
    find('#place')!.textContent = `${state.security.modules.length} modules · ${state.security.project}`;
    this.refillRoles(role);
    this.setEditing(message.editing === true);
    setStatus('');
    this.redraw(shown);
    if (shown) this.revealChosen();
  }

  private select(module: string | undefined, role: string | undefined): void {
    if (module === undefined) return;
    if (!this.state.security) {
      this.state.waiting = { module, role };
      return;
    }
    if (!this.state.showModule(module)) return;
    this.refillRoles(role);
    this.redraw(true);
    this.revealChosen();
  }

  private changed(raw: unknown): void {
    const document = readDocument(raw);
    const module = this.state.security?.modules.find((each) => each.documents.some((d) => d.qualifiedName === document?.qualifiedName));
    if (!document || !module) return this.redraw();
    const at = module.documents.findIndex((d) => d.qualifiedName === document.qualifiedName);
    module.documents[at] = this.state.grants.changed(document);
    this.redraw();
  }

  private changeFailed(name: string, role: string, message: string): void {
    const document = this.state.security?.modules.flatMap((module) => module.documents).find((d) => d.qualifiedName === name);
    this.state.grants.failed(document, name, role);
    showError(`Could not change access to ${name}: ${message}`);
    this.redraw();
  }

  private entityChanged(raw: unknown): void {
    this.state.entityPending = '';
    const entity = readEntity(raw);
    const module = this.state.security?.modules.find((each) => each.entities.some((e) => e.qualifiedName === entity?.qualifiedName));
    if (entity && module) module.entities = module.entities.map((each) => (each.qualifiedName === entity.qualifiedName ? entity : each));
    this.redraw();
  }

  private setEditing(on: boolean): void {
    this.state.editing = on;
    showEditMode(on);
  }

  private switchMode(mode: Mode): void {
    this.state.mode = mode;
    find('#show-documents')?.setAttribute('aria-pressed', String(mode === 'documents'));
    find('#show-entities')?.setAttribute('aria-pressed', String(mode === 'entities'));
    const kinds = find('#kinds');
    if (kinds) kinds.hidden = mode !== 'documents';
    const excluded = find('#excluded-label');
    if (excluded) excluded.hidden = mode !== 'documents';
    this.refillRoles();
    this.redraw();
    if (mode === 'entities') this.revealChosen();
  }

  private refillRoles(wanted?: string): void {
    const state = this.state;
    const modules = state.security ? modulesInListOrder(state.security) : [];
    fillRoleList(this.roleSelect, state.mode, state.chosenModule(), modules, wanted ?? this.roleSelect.value);
  }

  private filters() {
    return this.state.filters(input('#search')?.value ?? '', this.roleSelect.value, !!input('#unused')?.checked, !!input('#excluded')?.checked);
  }

  /** Draws the chosen mode; `toTop` scrolls the matrix to its top (a module was chosen). */
  redraw(toTop = false): void {
    const state = this.state;
    const count = find('#count');
    fillKey(find('#key'), securityKey(state.mode, state.editing));
    if (!state.security) return;
    const filters = this.filters();
    const modules = modulesInListOrder(state.security);
    if (state.mode === 'documents') {
      const chosen = state.chosenModule();
      if (count) count.textContent = documentsCount(chosen, filters);
      this.documents.draw(
        this.grid,
        { modules, chosen, filters, folded: state.folded, editing: state.editing, grants: state.grants },
        {
          chooseModule: (module) => this.chooseModule(module),
          open: (document) => post({ type: 'open', kind: document.type, name: document.qualifiedName }),
          grant: (document, role, on) => {
            state.grants.start(document, role.qualifiedName, on);
            post({ type: 'grant', name: document.qualifiedName, role: role.qualifiedName, on });
            this.redraw();
          },
          fold: (kind) => {
            if (state.folded.has(kind)) state.folded.delete(kind);
            else state.folded.add(kind);
            this.redraw();
          },
        },
        toTop,
      );
      return;
    }
    if (count) count.textContent = entitiesCount(modules, filters);
    const shown = this.entities.draw(
      this.grid,
      { modules, filters, chosen: state.entity, editing: state.editing, waiting: state.entityPending !== '' },
      {
        choose: (entity, module) => this.chooseEntity(entity.qualifiedName, module),
        showInDomainModel: (entity) => post({ type: 'open', kind: 'entity', name: entity.qualifiedName }),
        edit: (edit) => this.editEntity(edit),
      },
    );
    if (shown) state.entity = shown.qualifiedName;
  }

  private chooseModule(module: SecuredModule): void {
    this.state.module = module.module;
    this.refillRoles();
    this.redraw(true);
    [...this.grid.querySelectorAll<HTMLElement>('.module-item')].find((item) => item.dataset.module === module.module)?.focus();
  }

  private chooseEntity(qualifiedName: string, module: SecuredModule): void {
    this.state.entity = qualifiedName;
    this.state.module = module.module;
    this.redraw();
  }

  private editEntity(edit: EntityEdit): void {
    this.state.entityPending = edit.entity;
    post({ type: 'entityAccess', entity: edit.entity, roles: edit.roles, xpath: edit.xpath, steps: edit.change.steps, what: edit.change.what });
    this.redraw();
  }

  /** The chosen module or entity into view. */
  private revealChosen(): void {
    if (this.state.mode === 'entities') this.entities.reveal(this.state.entity);
    else find('.module-item.selected')?.scrollIntoView?.({ block: 'nearest' });
  }

  private arrowKey(event: KeyboardEvent): void {
    if ((event.key !== 'ArrowDown' && event.key !== 'ArrowUp') || event.altKey || event.ctrlKey || event.metaKey) return;
    if (isTyping(event.target) || !this.state.security) return;
    const step = event.key === 'ArrowDown' ? 1 : -1;
    if (this.state.mode === 'documents') {
      if (!(event.target instanceof Element) || !event.target.closest('.module-side')) return;
      const modules = modulesInListOrder(this.state.security);
      const at = modules.indexOf(this.state.chosenModule()!);
      const next = modules[at + step];
      if (!next) return;
      event.preventDefault();
      this.chooseModule(next);
      this.revealChosen();
      return;
    }
    const { groups } = passingEntities({ modules: modulesInListOrder(this.state.security), filters: this.filters(), chosen: this.state.entity });
    const all = groups.flatMap((group) => group.entities.map((entity) => ({ entity, module: group.module })));
    const at = all.findIndex((each) => each.entity.qualifiedName === this.state.entity);
    const next = all[at + step];
    if (!next) return;
    event.preventDefault();
    this.chooseEntity(next.entity.qualifiedName, next.module);
    this.revealChosen();
  }
}
