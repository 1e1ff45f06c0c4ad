// The role filter `#role`: "Any role" and, in Documents mode, the chosen module's roles, or in
// Entity access mode one group per module with roles. The choice stays while it is offered.
import { element } from '../shared/dom';
import type { SecuredModule } from './securityData';
import type { Mode } from './viewState';

const TOOLTIPS: Readonly<Record<Mode, string>> = {
  documents: 'Only documents this role may use',
  entities: 'Only entities with a rule for this role',
};

/** Refills the list; gives the role chosen afterwards ("" for any). */
export function fillRoleList(
  select: HTMLSelectElement,
  mode: Mode,
  chosen: SecuredModule | undefined,
  modules: readonly SecuredModule[],
  wanted: string = select.value,
): string {
  const option = (value: string, text: string) => {
    const made = element('option', '', text);
    made.value = value;
    return made;
  };
  const options: HTMLElement[] = [option('', 'Any role')];
  if (mode === 'documents') {
    for (const role of chosen?.roles ?? []) options.push(option(role.qualifiedName, role.name));
  } else {
    for (const module of modules) {
      if (!module.roles.length) continue;
      const group = element('optgroup');
      group.label = module.module;
      group.append(...module.roles.map((role) => option(role.qualifiedName, role.name)));
      options.push(group);
    }
  }
  select.replaceChildren(...options);
  select.title = TOOLTIPS[mode];
  select.setAttribute('aria-label', TOOLTIPS[mode]);
  const offered = [...select.options].some((each) => each.value === wanted);
  select.value = offered ? wanted : '';
  return select.value;
}
