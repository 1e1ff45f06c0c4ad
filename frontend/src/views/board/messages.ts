// The panel's messages to the board view, one after another: the board and the epics, what to
// show, a story's detail, the answers to changes, notices and the details width.
import type { ViewMessage } from '../shared/messageLoop';
import type { WidthSetter } from '../shared/resizer';
import type { BoardView } from './boardView';
import { asBoardData, asDetail, asEpics, asStory } from './model';
import { error, note, status } from './notes';
import { confirmStory, rollBack } from './optimistic';
import { selectedStoryId } from './state';

const textOf = (value: unknown): string => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value));

export function handleBoardMessage(view: BoardView, setWidth: WidthSetter, message: ViewMessage): void {
  const state = view.state;
  switch (message.type) {
    case 'loading':
      if (!state.data) status('Reading the Mendix Portal…');
      return;
    case 'error':
      error(textOf(message.message), message.link);
      return;
    case 'board':
      view.takeBoard(asBoardData(message));
      status('');
      view.redraw();
      return;
    case 'show':
      view.show(message.tab, message.story, message.epic);
      return;
    case 'story': {
      const detail = asDetail(message.detail);
      if (detail && detail.story.storyId === selectedStoryId(state)) {
        state.detail = detail;
        view.redraw();
      }
      return;
    }
    case 'storyChanged': {
      const story = asStory(message.story);
      if (!story) return;
      confirmStory(state, story);
      const said = textOf(message.message);
      note(said ? `${story.storyId}: ${said}` : `Saved ${story.storyId}`);
      view.redraw();
      return;
    }
    case 'storyFailed': {
      const original = asStory(message.original);
      if (original) rollBack(state, original);
      error(`${textOf(message.storyId)}: ${textOf(message.message)}`);
      view.redraw();
      return;
    }
    case 'epics': {
      if (state.data) state.data = { ...state.data, epics: asEpics(message.epics) };
      const selected = state.selected;
      if (selected?.kind === 'newEpic') state.selected = undefined;
      if (selected?.kind === 'epic' && !state.data?.epics.some((epic) => epic.epicId === selected.id)) state.selected = undefined;
      const said = textOf(message.message);
      if (said) note(said);
      view.redraw();
      return;
    }
    case 'notice':
      note(textOf(message.message));
      view.details.restoreForm();
      return;
    case 'width':
      setWidth(message.width);
      return;
    default:
      return;
  }
}
