// Adding an annotation to an element: the note, the story it belongs to and a tag, asked one
// after another (cancelling any of them adds nothing), then written by qap into .qap/annotations.
import * as vscode from 'vscode';
import { referenceText, type ModelRef } from '../../common/references';
import { escapeIconMarks } from '../iconMarks';
import { isErrorRecord } from '../qapRunner';
import { addAnnotation } from '../queries';
import { withProject } from '../runContext';
import { planSummaries } from './overlays';

export const ANNOTATION_ADDED_MS = 5000;

const NO_STORY = 'No story';
const NO_TAG = 'No tag';
const TAGS = ['FIXME', 'QUESTION', 'REVIEW'];

export interface AnnotationPlace {
  readonly context: vscode.ExtensionContext;
  readonly project: vscode.Uri;
  /** The plans of the last overlays, for the stories to offer. */
  readonly plans: readonly unknown[];
  /** After an annotation was added. */
  added(): Promise<void>;
}

/** A story to pick: its id shown as it is, and kept as it is. */
export interface StoryItem extends vscode.QuickPickItem {
  readonly story: string;
}

/** Each story once, in plain character order, described by its plan's title (the last plan wins). */
export function storyItems(plans: readonly unknown[]): StoryItem[] {
  const titles = new Map<string, string>();
  for (const plan of planSummaries(plans)) titles.set(plan.story, plan.title);
  return [...titles.keys()].sort().map((story) => ({ label: escapeIconMarks(story), description: titles.get(story), story }));
}

async function askStory(title: string, plans: readonly unknown[]): Promise<{ story?: string } | undefined> {
  const stories = storyItems(plans);
  if (stories.length === 0) return {};
  const picked = await vscode.window.showQuickPick([...stories, { label: NO_STORY, description: 'unplanned' }], {
    title,
    placeHolder: 'Which story is it about?',
  });
  if (!picked || Array.isArray(picked)) return undefined;
  const { story } = picked as Partial<StoryItem>;
  return story === undefined ? {} : { story };
}

async function askTag(title: string): Promise<{ tag?: string } | undefined> {
  const picked = await vscode.window.showQuickPick([...TAGS, NO_TAG], { title, placeHolder: 'A tag, to find it again' });
  if (typeof picked !== 'string') return undefined;
  return picked === NO_TAG ? {} : { tag: picked };
}

export async function annotate(place: AnnotationPlace, ref: ModelRef, label: string): Promise<void> {
  const title = `Annotation on ${label}`;
  const text = await vscode.window.showInputBox({
    title,
    prompt: 'What did you notice? It goes into .qap/annotations, not into the model.',
    validateInput: (value) => (value.trim() === '' ? 'Type a line of text' : undefined),
  });
  if (text === undefined) return;
  const story = await askStory(title, place.plans);
  if (!story) return;
  const tag = await askTag(title);
  if (!tag) return;

  const answer = await withProject(place.context, place.project, (run) =>
    addAnnotation(run, { ref: referenceText(ref), text: text.trim(), ...story, ...tag }),
  );
  if (isErrorRecord(answer)) {
    void vscode.window.showErrorMessage(`Could not add the annotation: ${escapeIconMarks(answer.message)}`);
    return;
  }
  vscode.window.setStatusBarMessage(`Added annotation ${escapeIconMarks(String(answer.id))} to ${escapeIconMarks(String(answer.file))}`, ANNOTATION_ADDED_MS);
  await place.added();
}
