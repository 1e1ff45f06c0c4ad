// The plans view's state and its answers to the panel's messages and the user's clicks.
import { find } from '../shared/dom';
import type { ViewMessage } from '../shared/messageLoop';
import { setStatus, showError } from '../shared/status';
import type { PostMessage } from '../shared/viewApi';
import { drawActive, drawArchived, drawNone, type DocumentParts } from './planDocument';
import { PlanList } from './planList';
import { readPlans, selectedPlan, type PlansData, type PlanSelection } from './plansData';

/** The parts of the page the panel wrote; a page without them is a fault of the build. */
export function findPlansPage(): DocumentParts & { readonly nav: HTMLElement; readonly refresh: HTMLElement } {
  const page = {
    name: find('#name'),
    place: find('#place'),
    archive: find<HTMLButtonElement>('#archive'),
    document: find('#document'),
    nav: find('#plans'),
    refresh: find('#refresh'),
  };
  const missing = Object.entries(page).filter(([, part]) => part === null);
  if (missing.length > 0) throw new Error(`The plans page has no ${missing.map(([name]) => name).join(', ')}`);
  return page as DocumentParts & { nav: HTMLElement; refresh: HTMLElement };
}

export class PlansView {
  data: PlansData = { plans: [], archived: [], selected: null };
  private readonly list: PlanList;
  /** The plan on screen, so that a new reading of it keeps the scroll position. */
  private shown = '';

  constructor(
    private readonly page: ReturnType<typeof findPlansPage>,
    private readonly post: PostMessage,
  ) {
    this.list = new PlanList(page.nav, (selection) => this.select(selection));
    page.refresh.addEventListener('click', () => this.post({ type: 'refresh' }));
    page.archive.addEventListener('click', () => {
      const plan = selectedPlan(this.data).active;
      if (plan) this.post({ type: 'archive', story: plan.story });
    });
  }

  receive(message: ViewMessage): void {
    if (message.type === 'loading') {
      setStatus('Checking the plans against the model…');
    } else if (message.type === 'error') {
      showError(typeof message.message === 'string' ? message.message : '', message.link);
    } else {
      setStatus('');
      this.data = readPlans(message);
      this.list.draw(this.data);
      this.drawDocument();
    }
  }

  select(selection: PlanSelection): void {
    this.data = { ...this.data, selected: selection };
    this.post({ type: 'select', story: selection.story, archived: selection.archived });
    this.list.select(selection);
    this.drawDocument();
  }

  private drawDocument(): void {
    const { active, archived } = selectedPlan(this.data);
    const scroll = this.page.document.scrollTop;
    if (active) drawActive(this.page, active, this.post);
    else if (archived) drawArchived(this.page, archived);
    else drawNone(this.page);
    const shown = active ? `active:${active.story}` : archived ? `archived:${archived.story}` : '';
    this.page.document.scrollTop = shown === this.shown ? scroll : 0;
    this.shown = shown;
  }
}
