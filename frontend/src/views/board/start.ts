// Starting the board view on its page: the elements it draws into, the bar's controls, the keys,
// the details resizer and the message loop; it draws once and tells its panel it is ready.
import { find } from '../shared/dom';
import { isTyping, listenViewKeys } from '../shared/keys';
import { startMessageLoop, type MessageLoop } from '../shared/messageLoop';
import { attachResizer } from '../shared/resizer';
import { post, viewApi } from '../shared/viewApi';
import { BoardView, type BoardElements } from './boardView';
import { handleBoardMessage } from './messages';
import { error } from './notes';
import { readSaved, writeSaved } from './savedState';

function required<T extends HTMLElement>(selector: string): T {
  const found = find<T>(selector);
  if (!found) throw new Error(`The board's page has no ${selector}.`);
  return found;
}

export function startBoard(): { readonly view: BoardView; readonly loop: MessageLoop } {
  const api = viewApi();
  const elements: BoardElements = {
    place: required('#place'),
    showBoard: required('#show-board'),
    showEpics: required('#show-epics'),
    search: required<HTMLInputElement>('#search'),
    newButton: required('#new'),
    levels: required('#levels'),
    board: required('#board'),
    epics: required('#epics'),
    details: required('#details'),
  };
  const view = new BoardView(elements, { post, save: (saved) => writeSaved(api, saved) }, readSaved(api));
  const setWidth = attachResizer((width) => post({ type: 'width', width }));

  elements.showBoard.addEventListener('click', () => view.setTab('board'));
  elements.showEpics.addEventListener('click', () => view.setTab('epics'));
  elements.newButton.addEventListener('click', () => view.openNew());
  elements.search.addEventListener('input', () => view.redraw());
  find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
  listenViewKeys({
    search: elements.search,
    escape: (event) => {
      // Escape in a field of the details keeps what is typed there.
      if (isTyping(event.target) && elements.details.contains(event.target as Node)) return;
      view.select(undefined);
    },
  });

  const loop = startMessageLoop((message) => {
    try {
      handleBoardMessage(view, setWidth, message);
    } catch (failure) {
      error(String(failure));
    }
  });
  view.redraw();
  post({ type: 'ready' });
  return { view, loop };
}

