// The board view's state and drawing: the bar, the levels, the columns or the epics, and the
// details pane, drawn again after every change of state; selecting, switching tabs and levels,
// and changing stories, which shows at once and is posted to the panel.
import type { OutgoingMessage } from '../shared/viewApi';
import { CardCache } from './cards';
import { dropChange, type StoryChange } from './changes';
import { buildColumns, emptyBoardText, shownStories } from './columns';
import { DetailsPane } from './details';
import { listenCardDrags, listenDrops, type DragSource } from './dragDrop';
import { EpicsTable } from './epicsTable';
import { isAtLevel, isLevelChoice, levelCounts, levelNameOf, type LevelChoice } from './levels';
import { LevelsBar } from './levelsBar';
import type { BoardData } from './model';
import { note } from './notes';
import { applyOptimistic } from './optimistic';
import type { SavedBoard } from './savedState';
import { searchWords } from './search';
import { ColumnsView } from './columnsView';
import { initialState, selectedStoryId, type BoardState, type Selection, type Tab } from './state';

export interface BoardElements {
  readonly place: HTMLElement;
  readonly showBoard: HTMLElement;
  readonly showEpics: HTMLElement;
  readonly search: HTMLInputElement;
  readonly newButton: HTMLElement;
  readonly levels: HTMLElement;
  readonly board: HTMLElement;
  readonly epics: HTMLElement;
  readonly details: HTMLElement;
}

export interface BoardPorts {
  post(message: OutgoingMessage): void;
  save(saved: SavedBoard): void;
}

export class BoardView {
  readonly state: BoardState;
  readonly details: DetailsPane;
  private readonly cards = new CardCache();
  private readonly columns: ColumnsView;
  private readonly levelsBar: LevelsBar;
  private readonly epicsTable: EpicsTable;

  constructor(
    private readonly el: BoardElements,
    private readonly ports: BoardPorts,
    saved: SavedBoard,
  ) {
    this.state = initialState(saved);
    this.columns = new ColumnsView(el.board, this.cards);
    this.levelsBar = new LevelsBar(el.levels, (level) => this.setLevel(level));
    this.epicsTable = new EpicsTable(el.epics, (id) => this.select({ kind: 'epic', id }));
    this.details = new DetailsPane(el.details, {
      close: () => this.select(undefined),
      change: (id, change) => this.changeStory(id, change),
      openUrl: (url) => ports.post({ type: 'openUrl', url }),
      changeEpic: (epicId, change) => ports.post({ type: 'changeEpic', epicId, change }),
      deleteEpic: (epicId, name) => ports.post({ type: 'deleteEpic', epicId, name }),
      createStory: (story) => ports.post({ type: 'createStory', story }),
      createEpic: (name, objective) => ports.post({ type: 'createEpic', name, objective }),
      note,
    });
    this.listenToCards();
  }

  redraw(forceDetails = false): void {
    const { state, el } = this;
    const onBoard = state.tab === 'board';
    el.showBoard.setAttribute('aria-pressed', String(onBoard));
    el.showEpics.setAttribute('aria-pressed', String(!onBoard));
    el.newButton.textContent = onBoard ? '+ Story' : '+ Epic';
    el.newButton.title = onBoard ? 'Create a story in the Mendix Portal' : 'Create an epic in the Mendix Portal';
    el.search.placeholder = onBoard ? 'Search stories' : 'Search epics';
    const data = state.data;
    el.place.textContent = data?.app ?? '';
    el.levels.hidden = !onBoard || !data;
    el.board.hidden = !onBoard || !data;
    el.epics.hidden = onBoard || !data;
    if (data) {
      const words = searchWords(el.search.value);
      if (onBoard) {
        this.levelsBar.draw(levelCounts(data.stories), state.level);
        const shown = shownStories(data.stories, state.level, words);
        this.columns.draw({
          columns: buildColumns(shown, data.statuses),
          selectedId: selectedStoryId(state),
          all: state.level === 'all',
          empty: shown.length > 0 ? undefined : emptyBoardText(words.length > 0, state.level),
        });
      } else {
        this.epicsTable.draw(data.epics, words, state.selected?.kind === 'epic' ? state.selected.id : undefined);
      }
    }
    this.details.draw(state, forceDetails);
  }

  /** A new board replaces the data; a selected story or epic that is gone is let go. */
  takeBoard(data: BoardData): void {
    const state = this.state;
    state.data = data;
    const selected = state.selected;
    if (selected?.kind === 'story' && !data.stories.some((story) => story.storyId === selected.id)) state.selected = undefined;
    if (selected?.kind === 'epic' && !data.epics.some((epic) => epic.epicId === selected.id)) state.selected = undefined;
    if (state.detail && state.detail.story.storyId !== selectedStoryId(state)) state.detail = undefined;
    this.cards.keepOnly(new Set(data.stories.map((story) => story.storyId)));
  }

  select(selection: Selection | undefined): void {
    const state = this.state;
    state.selected = selection;
    const storyId = selectedStoryId(state);
    if (state.detail?.story.storyId !== storyId) state.detail = undefined;
    if (storyId !== undefined) this.ports.post({ type: 'openStory', storyId });
    this.redraw();
  }

  /** "show": a tab, and a story or an epic to select there. */
  show(tab: unknown, story: unknown, epic: unknown): void {
    const state = this.state;
    if (tab === 'board' || tab === 'epics') state.tab = tab;
    if (typeof story === 'string' && story !== '') {
      state.tab = 'board';
      const wanted = story.toLowerCase();
      const found = state.data?.stories.find((each) => each.storyId.toLowerCase() === wanted);
      if (found && !isAtLevel(found, state.level)) state.level = levelNameOf(found.storyLevel) ?? 'all';
      this.save();
      this.select({ kind: 'story', id: found?.storyId ?? story });
    } else if (typeof epic === 'string' && epic !== '') {
      state.tab = 'epics';
      this.save();
      this.select({ kind: 'epic', id: state.data?.epics.find((each) => each.epicId.toLowerCase() === epic.toLowerCase())?.epicId ?? epic });
    } else {
      this.save();
      this.redraw();
    }
  }

  setTab(tab: Tab): void {
    this.state.tab = tab;
    this.save();
    this.redraw();
  }

  setLevel(level: LevelChoice): void {
    this.state.level = level;
    this.save();
    this.redraw();
  }

  /** "+ Story" or "+ Epic", by tab. */
  openNew(): void {
    this.select({ kind: this.state.tab === 'board' ? 'newStory' : 'newEpic' });
  }

  /** Shows the change at once and asks the panel to write it. */
  changeStory(storyId: string, change: StoryChange): void {
    applyOptimistic(this.state, storyId, change);
    this.ports.post({ type: 'changeStory', storyId, change });
    note(`Saving ${storyId}…`);
    this.redraw();
  }

  private save(): void {
    this.ports.save({ tab: this.state.tab, level: this.state.level });
  }

  private listenToCards(): void {
    const { board, levels } = this.el;
    const source: DragSource = {
      dragging: () => this.state.dragging,
      started: (id) => {
        this.state.dragging = id;
      },
      ended: () => {
        this.state.dragging = undefined;
      },
    };
    listenCardDrags(board, source);
    const storyOf = (id: string) => this.state.data?.stories.find((story) => story.storyId === id);
    const dropOn = (id: string, target: { readonly status: string } | { readonly level: LevelChoice }) => {
      const story = storyOf(id);
      if (!story || ('level' in target && target.level === 'all')) return;
      const change = dropChange(story, 'level' in target ? { level: target.level as Exclude<LevelChoice, 'all'> } : target);
      if (change) this.changeStory(id, change);
    };
    listenDrops(board, '.column', source, (column, id) => dropOn(id, { status: column.dataset.status ?? '' }));
    listenDrops(levels, '.level', source, (button, id) => {
      const level = button.dataset.level;
      if (isLevelChoice(level)) dropOn(id, { level });
    });

    const cardOf = (event: Event) => (event.target instanceof Element ? event.target.closest<HTMLElement>('.card') : null);
    board.addEventListener('click', (event) => {
      const id = cardOf(event)?.dataset.id;
      if (id) this.select({ kind: 'story', id });
    });
    board.addEventListener('keydown', (event) => {
      const card = cardOf(event);
      if (!card || card !== event.target || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      if (card.dataset.id) this.select({ kind: 'story', id: card.dataset.id });
    });
  }
}
