// The resources of a published REST service: each with its operations, an operation with its
// method in its colour, its path, the microflow and mappings it uses, its commit and its notes.
import { element } from '../shared/dom';
import type { Operation, Resource } from './documentModel';
import { nameValueRow, section } from './generalSections';
import { linkButton, type FollowLink } from './linkButton';

export const NO_OPERATIONS = 'No operations.';

export function resourcesSection(resources: readonly Resource[], follow: FollowLink): HTMLElement[] {
  return section(
    'Resources',
    resources.map((resource) => {
      const block = element('section', 'resource');
      block.append(element('div', 'resource-name', resource.name));
      if (!resource.operations.length) block.append(element('p', 'dim', NO_OPERATIONS));
      for (const operation of resource.operations) block.append(operationBox(operation, follow));
      return block;
    }),
  );
}

/** The method as a class ("get", "post"…); a method that is no plain word gets none. */
export function methodClass(method: string): string | undefined {
  const lower = method.trim().toLowerCase();
  return /^[a-z]+$/.test(lower) ? lower : undefined;
}

function operationBox(operation: Operation, follow: FollowLink): HTMLElement {
  const method = methodClass(operation.method);
  const box = element('div', method ? `operation ${method}` : 'operation');
  const head = element('div', 'operation-head');
  head.append(element('span', 'method', operation.method), element('code', 'url', operation.url));
  box.append(head);
  const uses: readonly [string, string | undefined, string][] = [
    ['Microflow', operation.microflow, 'microflow'],
    ['Import mapping', operation.importMapping, 'importmapping'],
    ['Export mapping', operation.exportMapping, 'exportmapping'],
  ];
  for (const [label, name, type] of uses) if (name) box.append(nameValueRow(label, linkButton({ name, type }, follow)));
  if (operation.commit) box.append(nameValueRow('Commit', operation.commit));
  for (const note of operation.notes) box.append(element('p', 'dim note', note));
  return box;
}
