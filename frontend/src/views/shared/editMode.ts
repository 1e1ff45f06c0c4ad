// Edit mode as the views that change the project show it: the `#edit` toggle pressed, the
// `#editing` banner shown, and the body class `editing` that the style sheet draws by.
import { find } from './dom';

export function showEditMode(on: boolean): void {
  find('#edit')?.setAttribute('aria-pressed', String(on));
  const banner = find('#editing');
  if (banner) banner.hidden = !on;
  document.body.classList.toggle('editing', on);
}
