// Changes show at once: the story in the board (and in the detail) takes the change before the
// Portal has answered; the answer then sets it right, and a failure puts back the story as it was.
import { applyStoryChange, applyToDetail, type StoryChange } from './changes';
import type { Story } from './model';
import type { BoardState } from './state';

function replaceStory(state: BoardState, storyId: string, next: (story: Story) => Story): boolean {
  const data = state.data;
  if (!data) return false;
  let found = false;
  const stories = data.stories.map((story) => {
    if (story.storyId !== storyId) return story;
    found = true;
    return next(story);
  });
  if (found) state.data = { ...data, stories };
  return found;
}

/** Applies the change in the view; false when the board has no such story. */
export function applyOptimistic(state: BoardState, storyId: string, change: StoryChange): boolean {
  const found = replaceStory(state, storyId, (story) => applyStoryChange(story, change));
  if (state.detail?.story.storyId === storyId) state.detail = applyToDetail(state.detail, change);
  return found;
}

/** "storyChanged": the story as the Portal has it now. */
export function confirmStory(state: BoardState, story: Story): void {
  replaceStory(state, story.storyId, (old) => ({ ...old, ...story }));
}

/** "storyFailed" with the story as it was before the change. */
export function rollBack(state: BoardState, original: Story): void {
  replaceStory(state, original.storyId, () => original);
  const detail = state.detail;
  if (detail?.story.storyId === original.storyId) {
    state.detail = { story: original, tasks: detail.tasks.filter((task) => !task.pending) };
  }
}
