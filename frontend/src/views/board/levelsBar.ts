// The bar of sprint levels above the board: one button per level and All, each with its number
// of stories. The level buttons take dropped cards; All does not.
import { element } from '../shared/dom';
import { LEVELS, type LevelChoice } from './levels';

interface LevelButton {
  readonly level: LevelChoice;
  readonly button: HTMLButtonElement;
  readonly count: HTMLElement;
}

export class LevelsBar {
  private readonly buttons: LevelButton[];

  constructor(bar: HTMLElement, choose: (level: LevelChoice) => void) {
    const choices = [...LEVELS.map((level) => ({ level: level.name as LevelChoice, label: level.label })), { level: 'all' as const, label: 'All' }];
    this.buttons = choices.map(({ level, label }) => {
      const button = element('button', 'level');
      button.type = 'button';
      button.dataset.level = level;
      button.dataset.drop = level === 'all' ? 'false' : 'true';
      button.title = level === 'all' ? 'Every story' : `Stories in ${label.toLowerCase()}. Drop a card here to move it.`;
      const count = element('span', 'count', '0');
      button.append(element('span', '', label), count);
      button.addEventListener('click', () => choose(level));
      return { level, button, count };
    });
    bar.replaceChildren(...this.buttons.map((each) => each.button));
  }

  draw(counts: ReadonlyMap<LevelChoice, number>, current: LevelChoice): void {
    for (const { level, button, count } of this.buttons) {
      count.textContent = String(counts.get(level) ?? 0);
      button.setAttribute('aria-pressed', String(level === current));
    }
  }
}
