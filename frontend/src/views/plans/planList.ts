// The list of plans on the left: the active plans with their progress, then the archived ones in
// a section that folds. A click selects a plan; selecting changes only the rows' classes.
import { element } from '../shared/dom';
import { countText, donePercent } from './explanations';
import type { ActivePlan, PlanHead, PlansData, PlanSelection } from './plansData';
import { saveArchiveOpen, savedArchiveOpen } from './savedState';

interface Row {
  readonly selection: PlanSelection;
  readonly button: HTMLButtonElement;
}

const same = (a: PlanSelection | null, b: PlanSelection) => a !== null && a.archived === b.archived && a.story.toLowerCase() === b.story.toLowerCase();

export class PlanList {
  private rows: Row[] = [];

  constructor(
    private readonly nav: HTMLElement,
    private readonly onSelect: (selection: PlanSelection) => void,
  ) {}

  draw(data: PlansData): void {
    this.rows = [];
    const list = element('div', 'plan-list');
    if (data.plans.length === 0) list.append(element('p', 'dim', 'No active plans.'));
    for (const plan of data.plans) list.append(this.row(plan, { story: plan.story, archived: false }, plan));
    if (data.archived.length > 0) list.append(this.archive(data));
    this.nav.replaceChildren(list);
    this.select(data.selected);
  }

  select(selection: PlanSelection | null): void {
    for (const row of this.rows) row.button.classList.toggle('selected', same(selection, row.selection));
  }

  private archive(data: PlansData): HTMLElement {
    const section = element('details', 'plan-archive');
    section.append(element('summary', '', `Archived (${data.archived.length})`));
    for (const plan of data.archived) section.append(this.row(plan, { story: plan.story, archived: true }));
    // The user's own folding wins over unfolding for an archived selection.
    let shown = savedArchiveOpen() ?? data.selected?.archived === true;
    section.open = shown;
    // "toggle" also follows the line above, a task later; only a change from what was set is the user's.
    section.addEventListener('toggle', () => {
      if (section.open === shown) return;
      shown = section.open;
      saveArchiveOpen(shown);
    });
    return section;
  }

  private row(plan: PlanHead, selection: PlanSelection, active?: ActivePlan): HTMLButtonElement {
    const button = element('button', 'plan-row');
    const top = element('div', 'plan-row-head');
    top.append(element('strong', '', plan.story));
    if (active) top.append(element('span', active.complete ? 'plan-count complete' : 'plan-count', countText(active)));
    button.append(top, element('div', 'plan-row-title dim', plan.title));
    if (active) {
      const bar = element('div', 'plan-bar');
      const done = element('div', 'plan-bar-done');
      done.style.width = `${donePercent(active)}%`;
      bar.append(done);
      button.append(bar);
    }
    button.title = plan.title;
    button.addEventListener('click', () => this.onSelect(selection));
    this.rows.push({ selection, button });
    return button;
  }
}
