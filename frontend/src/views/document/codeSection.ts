// Code blocks (a Java action's source, a JSON snippet) shown verbatim, and the document's MDL in
// a closed disclosure at the end.
import { element } from '../shared/dom';
import type { CodeBlock } from './documentModel';

export function codeSections(code: readonly CodeBlock[]): HTMLElement[] {
  return code.flatMap((block) => [element('h3', '', block.title), element('pre', 'code', block.text)]);
}

export function sourceDisclosure(source: string): HTMLElement {
  const disclosure = element('details', 'source');
  disclosure.append(element('summary', '', 'MDL'), element('pre', 'code', source));
  return disclosure;
}
