// The key along the bottom of the module security view, per mode.
import type { KeyItem } from '../shared/key';
import type { Mode } from './viewState';

const DOCUMENTS: readonly KeyItem[] = [
  { sample: '✓', sampleClass: 'tick', text: 'may open the page or run the flow' },
  { sampleClass: 'no-access-bar', text: 'no role may use it' },
  { sample: 'Name', sampleClass: 'struck', text: 'excluded from the project' },
  { sample: '⚠', sampleClass: 'warning-sign', text: 'could not read who may use it' },
  { sample: '2 no access', sampleClass: 'no-access-badge', text: 'pages and flows of the module no role may use' },
  { sample: 'Module', sampleClass: 'faded-text', text: 'nothing in it matches the search and filters' },
  { sample: "Numbers in a group's title:", sampleClass: 'key-label', text: 'how many of its documents each role may use' },
];

const ENTITIES: readonly KeyItem[] = [
  { sample: 'One square per module role,', sampleClass: 'key-label', text: "in the order under the module's name:" },
  { sampleClass: 'role-chip read', text: 'read' },
  { sampleClass: 'role-chip write', text: 'write' },
  { sampleClass: 'role-chip full', text: 'create or delete' },
  { sampleClass: 'role-chip read xpath', text: 'only where an XPath allows' },
  { sampleClass: 'role-chip none', text: 'no access' },
  { sampleClass: 'no-access-bar', text: 'an entity without access rules' },
];

const EDITING: KeyItem = {
  sample: 'Edit:',
  sampleClass: 'key-label',
  text: 'click a mark or member on the right to change it; a shared rule changes for all its roles',
};

export function securityKey(mode: Mode, editing: boolean): readonly KeyItem[] {
  if (mode === 'documents') return DOCUMENTS;
  return editing ? [...ENTITIES, EDITING] : ENTITIES;
}
