// The "Plans and annotations" part of a details pane: one row per note, and "+ Annotation".
import type { ModelRef } from '../../common/references';
import { element } from '../shared/dom';
import type { PostMessage } from '../shared/viewApi';
import type { MovedTest } from './badges';
import { noteText, planText, type Note } from './notes';
import { movedWarning } from './tooltip';

export function overlaySection(notes: readonly Note[], ref: ModelRef, label: string, post: PostMessage, moved?: MovedTest): HTMLElement[] {
  const parts: HTMLElement[] = [];
  if (notes.length) parts.push(element('h3', '', 'Plans and annotations'));
  for (const note of notes) {
    const row = element('div', `attribute overlay-note ${note.layer}`);
    row.append(element('span', `overlay-dot ${note.layer}`));
    if (note.layer === 'plan') {
      const story = element('button', 'link', note.story);
      story.type = 'button';
      story.title = `Show the plan of ${note.story}`;
      story.addEventListener('click', () => post({ type: 'openPlan', story: note.story }));
      row.append('Plan ', story, `: ${planText(note)}`);
    } else {
      row.append(noteText(note));
    }
    if (moved?.(note)) row.append(element('div', 'dim', movedWarning(note, ': the step numbers may have moved.')));
    parts.push(row);
  }
  const add = element('button', 'overlay-add', '+ Annotation');
  add.type = 'button';
  add.title = `Add an annotation to ${label} in .qap/annotations`;
  add.addEventListener('click', () => post({ type: 'addAnnotation', ref, label }));
  parts.push(add);
  // The details belong to the view, not to the drawing behind them.
  for (const part of parts) part.addEventListener('click', (event) => event.stopPropagation());
  return parts;
}
