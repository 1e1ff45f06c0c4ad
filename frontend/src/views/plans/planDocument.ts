// One plan: the header, the summary banner, and every item with its references as qap checked
// them (a click opens the element), or, for an archived plan, as written.
import { referenceText } from '../../common/references';
import { element } from '../shared/dom';
import { annotationText } from '../overlay/notes';
import type { PostMessage } from '../shared/viewApi';
import { explanation, statusLabel, summaryText } from './explanations';
import { isKnownStatus, type ActivePlan, type ArchivedPlan, type CheckedItem, type CheckedRef, type PlanHead } from './plansData';

export const NO_PLANS =
  'There are no plans yet. A plan is a file .qap/plans/<STORY>.md next to the .mpr; an AI writes it with the qap-workflow skill (qap init).';

export interface DocumentParts {
  readonly name: HTMLElement;
  readonly place: HTMLElement;
  readonly archive: HTMLButtonElement;
  readonly document: HTMLElement;
}

function header(parts: DocumentParts, plan: PlanHead): void {
  parts.name.textContent = `${plan.story}  ${plan.title}`;
  const related = plan.relatedStories.length > 0 ? ` · related: ${plan.relatedStories.join(', ')}` : '';
  parts.place.textContent = plan.file + related;
}

/** Items in order, each section's heading before its first item. */
function withSections<T extends { readonly section: string }>(items: readonly T[], draw: (item: T) => HTMLElement): HTMLElement[] {
  const out: HTMLElement[] = [];
  let section = '';
  for (const item of items) {
    if (item.section !== section && item.section !== '') out.push(element('h3', '', item.section));
    section = item.section;
    out.push(draw(item));
  }
  return out;
}

function referenceRow(ref: CheckedRef, post: PostMessage): HTMLElement {
  const known = isKnownStatus(ref.status);
  const row = element('div', known ? `verify-ref ${ref.status}` : 'verify-ref');
  row.append(element('span', known ? `verify-status ${ref.status}` : 'verify-status', statusLabel(ref)));
  const target = ref.ref;
  if (ref.status === 'missing' || !target) {
    row.append(element('code', '', ref.text));
  } else {
    const link = element('button', 'link', ref.text);
    link.title = 'Open it in its diagram';
    link.addEventListener('click', () => post({ type: 'open', ref: target }));
    row.append(link);
  }
  const why = explanation(ref);
  if (why !== '') row.append(' ', element('span', 'dim', why));
  for (const note of ref.annotations) {
    const line = element('div', 'attribute overlay-note annotation');
    line.append(element('span', 'overlay-dot annotation'), annotationText(note));
    row.append(line);
  }
  return row;
}

function checkedItem(item: CheckedItem, post: PostMessage): HTMLElement {
  const box = element('div', item.done ? 'attribute verify-item done' : 'attribute verify-item');
  const line = element('div');
  line.append(element('span', item.done ? 'verify-mark done' : 'verify-mark', item.done ? '✓' : '○'), item.text, element('span', 'dim', `  line ${item.line}`));
  box.append(line, ...item.refs.map((ref) => referenceRow(ref, post)));
  return box;
}

export function drawActive(parts: DocumentParts, plan: ActivePlan, post: PostMessage): void {
  header(parts, plan);
  parts.archive.hidden = false;
  parts.archive.title = plan.complete ? 'Move the plan to .qap/plans/archive' : 'Not every item is done: archiving needs confirmation';
  const content = element('div', 'content');
  content.append(element('div', plan.complete ? 'banner verify-summary complete' : 'banner verify-summary', summaryText(plan)));
  if (plan.items.length === 0) content.append(element('p', 'dim', 'The plan names no elements yet: write them as [entity:Module.Entity].'));
  content.append(...withSections(plan.items, (item) => checkedItem(item, post)));
  parts.document.replaceChildren(content);
}

export function drawArchived(parts: DocumentParts, plan: ArchivedPlan): void {
  header(parts, plan);
  parts.archive.hidden = true;
  const content = element('div', 'content');
  content.append(element('div', 'banner verify-summary complete', 'Archived. Its references are not looked up any more.'));
  content.append(
    ...withSections(plan.items, (item) => {
      const box = element('div', 'attribute verify-item', item.text);
      for (const ref of item.refs) box.append(element('div', 'verify-ref', referenceText(ref)));
      return box;
    }),
  );
  parts.document.replaceChildren(content);
}

export function drawNone(parts: DocumentParts): void {
  parts.name.textContent = 'Plans';
  parts.place.textContent = '';
  parts.archive.hidden = true;
  const content = element('div', 'content');
  content.append(element('p', '', NO_PLANS));
  parts.document.replaceChildren(content);
}
