// The Epics tab: the count line, the table of epics and the note on what the Portal tells about
// them. The table is built when the epics change; searching and selecting only hide rows and
// move the "selected" class.
import { element, nameElement } from '../shared/dom';
import type { Epic } from './model';
import { epicMatches } from './search';

const NOTE = 'The Epics API of the Mendix Portal gives the number of stories and points of each epic, but not which stories they are.';
const NO_EPICS = 'The app has no epics yet. Choose + Epic to create one.';

function cell(text: string, classes = ''): HTMLTableCellElement {
  return element('td', classes, text);
}

function epicRow(epic: Epic, select: (id: string) => void): HTMLTableRowElement {
  const row = element('tr');
  row.tabIndex = 0;
  row.dataset.id = epic.epicId;
  const name = element('td');
  name.append(nameElement('strong', '', epic.name, 'lines'), element('div', 'dim small', epic.epicId));
  row.append(name, cell(epic.objective, 'objective'), cell(String(epic.numberOfStories), 'number'), cell(String(epic.numberOfStoryPoints), 'number'));
  row.addEventListener('click', () => select(epic.epicId));
  row.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    select(epic.epicId);
  });
  return row;
}

function headings(): HTMLTableSectionElement {
  const head = element('thead');
  const row = element('tr');
  row.append(element('th', '', 'Epic'), element('th', '', 'Objective'), element('th', 'number', 'Stories'), element('th', 'number', 'Points'));
  head.append(row);
  return head;
}

export class EpicsTable {
  private epics: readonly Epic[] | undefined;
  private rows: { readonly epic: Epic; readonly row: HTMLTableRowElement }[] = [];
  private readonly countLine = element('p', 'dim epic-count');

  constructor(
    private readonly container: HTMLElement,
    private readonly select: (id: string) => void,
  ) {}

  draw(epics: readonly Epic[], words: readonly string[], selectedId: string | undefined): void {
    if (epics !== this.epics) this.build(epics);
    let shown = 0;
    for (const { epic, row } of this.rows) {
      row.hidden = !epicMatches(epic, words);
      if (!row.hidden) shown++;
      row.classList.toggle('selected', epic.epicId === selectedId);
    }
    this.countLine.textContent = shown === epics.length ? `${epics.length} epics` : `${shown} of ${epics.length} epics`;
  }

  private build(epics: readonly Epic[]): void {
    this.epics = epics;
    const note = element('p', 'dim note', NOTE);
    if (epics.length === 0) {
      this.rows = [];
      this.container.replaceChildren(element('p', 'dim', NO_EPICS), note);
      return;
    }
    this.rows = epics.map((epic) => ({ epic, row: epicRow(epic, this.select) }));
    const table = element('table', 'portal-table');
    const body = element('tbody');
    body.append(...this.rows.map((each) => each.row));
    table.append(headings(), body);
    this.container.replaceChildren(this.countLine, table, note);
  }
}
