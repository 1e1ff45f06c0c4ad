// "Export Diagram…" and "Copy Diagram as Image" from the view's side: the panel asks for the
// drawing ({type "exportDiagram", request}) and the view answers with it, its nodes a part at a
// time ({type "diagramPart", request, entries} each, then {type "diagram", request, drawing}), or
// with why there is none ({type "diagram", request, problem}). A view hands over its drawing's
// root in one case of its message handler:
//
//   case 'exportDiagram':
//     return exportDiagram(post, message, frame.svg);        // an svg diagram
//     return exportDiagram(post, message, structureContent);  // nested HTML boxes
//     return exportDiagram(post, message, frame.svg, { ready: () => view.drawn(), leftOut });
import { flatten, type Drawing } from '../../common/drawing';
import { boxDrawing } from './boxExport';
import type { ViewMessage } from './messageLoop';
import { NOTHING_DRAWN, liveSvgMeasure, svgDrawing, type LeftOut } from './svgExport';
import type { PostMessage } from './viewApi';

export const EXPORT_REQUEST = 'exportDiagram';
const SVG = 'http://www.w3.org/2000/svg';
export const GATHERING_FAILED = 'The diagram could not be read for export: ';
/** Entries a message carries: copying one such message takes the page a few milliseconds. */
export const PART_ENTRIES = 4000;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export interface ExportOptions {
  /** Settles once the drawing is complete (a view that draws the rest of a diagram in later frames). */
  readonly ready?: () => Promise<unknown>;
  /** The parts of an svg diagram the view leaves out of the page, to be exported all the same. */
  readonly leftOut?: LeftOut;
}

export async function exportDiagram(post: PostMessage, message: ViewMessage, root: Element | null | undefined, options: ExportOptions = {}): Promise<void> {
  const request = message.request;
  if (typeof request !== 'number') return;
  let answer: Drawing | string;
  try {
    await options.ready?.();
    if (!root) answer = NOTHING_DRAWN;
    else if (root.namespaceURI === SVG && root.localName === 'svg') answer = await svgDrawing(root as SVGSVGElement, liveSvgMeasure, options.leftOut);
    else answer = await boxDrawing(root as HTMLElement);
  } catch (failure) {
    answer = GATHERING_FAILED + (failure instanceof Error ? failure.message : String(failure));
  }
  if (typeof answer === 'string') return post({ type: 'diagram', request, problem: answer });
  const entries = flatten(answer.nodes);
  for (let at = 0; at < entries.length; at += PART_ENTRIES) {
    post({ type: 'diagramPart', request, entries: entries.slice(at, at + PART_ENTRIES) });
    // The panel takes each part in a task of its own.
    await nextTask();
  }
  post({ type: 'diagram', request, drawing: { ...answer, nodes: [] } });
}
