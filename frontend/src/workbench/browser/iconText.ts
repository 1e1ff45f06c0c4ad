// Texts with icon marks, drawn as text nodes and codicons.
import { parseIconText } from '../base/iconText';
import { icon } from './dom';

export function renderIconText(text: string): Node[] {
  return parseIconText(text).map((piece) =>
    'icon' in piece ? icon(piece.icon, { spin: piece.spin }) : document.createTextNode(piece.text),
  );
}
