// What the module security view keeps between messages and redraws.
import type { Filters } from './filters';
import { PendingGrants } from './pendingGrants';
import { modulesInListOrder, type DocumentKind, type SecuredModule, type SecurityDocument } from './securityData';

export type Mode = 'documents' | 'entities';

export interface Selection {
  readonly module: string;
  readonly role?: string;
}

export class SecurityViewState {
  security: SecurityDocument | undefined;
  /** The chosen module's name. */
  module = '';
  /** A `select` that came before the first document. */
  waiting: Selection | undefined;
  mode: Mode = 'documents';
  editing = false;
  readonly kinds = new Set<DocumentKind>(['page', 'microflow', 'nanoflow']);
  readonly folded = new Set<DocumentKind>();
  /** The chosen entity's qualified name. */
  entity = '';
  /** The entity whose change is being written. */
  entityPending = '';
  readonly grants = new PendingGrants();

  /** The chosen module, else the first in list order. */
  chosenModule(): SecuredModule | undefined {
    const modules = this.security ? modulesInListOrder(this.security) : [];
    return modules.find((module) => module.module === this.module) ?? modules[0];
  }

  /** The module of that name, ignoring case. */
  moduleNamed(name: string): SecuredModule | undefined {
    const wanted = name.toLowerCase();
    return this.security?.modules.find((module) => module.module.toLowerCase() === wanted);
  }

  /**
   * Chooses the module of that name (ignoring case); the chosen entity becomes the module's
   * first when the chosen one is not in it. Gives whether the module exists.
   */
  showModule(name: string): boolean {
    const module = this.moduleNamed(name);
    if (!module) return false;
    this.module = module.module;
    if (!module.entities.some((entity) => entity.qualifiedName === this.entity)) this.entity = module.entities[0]?.qualifiedName ?? this.entity;
    return true;
  }

  filters(search: string, role: string, unused: boolean, hideExcluded: boolean): Filters {
    return { search, kinds: this.kinds, unused, role, hideExcluded };
  }
}
