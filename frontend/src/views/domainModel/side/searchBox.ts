// The search field and its results: a button per result that goes to it, "Nothing found" when
// nothing matches; Enter goes to the first result.
import { element, find } from '../../shared/dom';
import type { ViewOps } from '../ops';
import { search } from './search';

export class SearchBox {
  readonly input = find<HTMLInputElement>('#search');
  private readonly results = find('#results');

  constructor(private readonly view: ViewOps) {
    this.input?.addEventListener('input', () => this.run());
    this.input?.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      this.results?.querySelector<HTMLButtonElement>('button.result')?.click();
    });
  }

  /** Runs the search again for the field's text (after every model and usage too). */
  run(): void {
    const results = this.results;
    if (!results) return;
    const text = this.input?.value ?? '';
    const { model, flows } = this.view.state;
    const found = search(text, model, flows);
    if (!found.length) {
      if (!text.trim() && !results.firstChild) return;
      results.replaceChildren(...(text.trim() && model ? [element('div', 'dim nothing', 'Nothing found')] : []));
      return;
    }
    results.replaceChildren(
      ...found.map((result) => {
        const button = element('button', 'result');
        button.type = 'button';
        button.append(element('span', 'result-name', result.name), element('span', 'dim', result.detail));
        button.addEventListener('click', () => void this.view.navigate(result.id));
        return button;
      }),
    );
  }
}
