// The story cards. Each is built once per content and kept by story id, so that a redraw only
// moves cards between columns and changes their classes; the level on the facts line shows only
// at All, by the hidden attribute.
import { element, nameElement } from '../shared/dom';
import { levelText } from './levels';
import { typeClass, type Story } from './model';

interface Card {
  readonly signature: string;
  readonly element: HTMLElement;
}

const signatureOf = (story: Story) =>
  JSON.stringify([story.title, story.storyType, story.storyLevel, story.storyPoints ?? null, story.numberOfTasks ?? null]);

function buildCard(story: Story): HTMLElement {
  const kind = typeClass(story);
  const card = element('article', kind === 'bug' ? 'card bug' : 'card');
  card.tabIndex = 0;
  card.draggable = true;
  card.dataset.id = story.storyId;
  const top = element('div', 'card-top');
  top.append(element('span', `story-type ${kind}`, kind === 'bug' ? 'Bug' : 'Feature'), element('span', 'story-id', story.storyId));
  card.append(top, nameElement('div', 'card-title', story.title, 'lines'));

  const facts = element('div', 'card-facts dim');
  const level = element('span', 'card-level', levelText(story));
  facts.append(level);
  if (story.storyPoints !== undefined) facts.append(element('span', 'points', `${story.storyPoints} pt`));
  const tasks = story.numberOfTasks ?? 0;
  if (tasks > 0) facts.append(element('span', 'tasks-count', `${tasks} ${tasks === 1 ? 'task' : 'tasks'}`));
  card.append(facts);
  return card;
}

/** Shows or hides the level on the facts line, and the line when it has nothing else. */
function showLevel(card: HTMLElement, all: boolean): void {
  const facts = card.querySelector<HTMLElement>('.card-facts');
  const level = facts?.querySelector<HTMLElement>('.card-level');
  if (!facts || !level) return;
  level.hidden = !all;
  facts.hidden = !all && facts.childElementCount === 1;
}

export class CardCache {
  private readonly cards = new Map<string, Card>();

  /** The story's card, built again only when what it shows has changed. */
  card(story: Story, all: boolean, selected: boolean): HTMLElement {
    const signature = signatureOf(story);
    let card = this.cards.get(story.storyId);
    if (!card || card.signature !== signature) {
      card = { signature, element: buildCard(story) };
      this.cards.set(story.storyId, card);
    }
    showLevel(card.element, all);
    card.element.classList.toggle('selected', selected);
    return card.element;
  }

  /** Forgets the cards of stories that are gone. */
  keepOnly(ids: ReadonlySet<string>): void {
    for (const id of this.cards.keys()) if (!ids.has(id)) this.cards.delete(id);
  }
}
