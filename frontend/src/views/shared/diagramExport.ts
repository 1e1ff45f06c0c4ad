// "Export Diagram…" and "Copy Diagram as Image" from the view's side: the panel asks for the
// drawing ({type "exportDiagram", request}) and the view answers with it ({type "diagram",
// request, drawing}) or with why there is none ({type "diagram", request, problem}). A view hands
// over its drawing's root in one case of its message handler:
//
//   case 'exportDiagram':
//     return exportDiagram(post, message, frame.svg);        // an svg diagram
//     return exportDiagram(post, message, structureContent);  // nested HTML boxes
import type { Drawing } from '../../common/drawing';
import { boxDrawing } from './boxExport';
import type { ViewMessage } from './messageLoop';
import { NOTHING_DRAWN, svgDrawing } from './svgExport';
import type { PostMessage } from './viewApi';

export const EXPORT_REQUEST = 'exportDiagram';
const SVG = 'http://www.w3.org/2000/svg';
export const GATHERING_FAILED = 'The diagram could not be read for export: ';

export async function exportDiagram(post: PostMessage, message: ViewMessage, root: Element | null | undefined): Promise<void> {
  const request = message.request;
  if (typeof request !== 'number') return;
  let answer: Drawing | string;
  try {
    if (!root) answer = NOTHING_DRAWN;
    else if (root.namespaceURI === SVG && root.localName === 'svg') answer = await svgDrawing(root as SVGSVGElement);
    else answer = await boxDrawing(root as HTMLElement);
  } catch (failure) {
    answer = GATHERING_FAILED + (failure instanceof Error ? failure.message : String(failure));
  }
  post(typeof answer === 'string' ? { type: 'diagram', request, problem: answer } : { type: 'diagram', request, drawing: answer });
}
