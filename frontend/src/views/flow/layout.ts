// Laying a flow out for one drawing: Studio Pro's stored places where that layout is in effect,
// else ELK's layered layout in a worker. A layout overtaken by a newer one gives nothing.
import { LayoutRunner } from '../shared/elkLayout';
import type { Drawing } from './boxes';
import { planAuto, readAuto } from './elkGraph';
import type { FlowDocument } from './flowDocument';
import { buildGraph, type Mode } from './graph';
import { studioDrawing } from './studioLayout';
import type { Measure } from './wrap';

export interface LayoutRequest {
  readonly flow: FlowDocument;
  readonly mode: Mode;
  readonly studio: boolean;
  readonly unfolded: ReadonlySet<string>;
}

export class FlowLayouts {
  private runs = 0;

  constructor(
    private readonly measure: Measure,
    private readonly runner = new LayoutRunner(),
  ) {}

  async layout(request: LayoutRequest): Promise<Drawing | undefined> {
    const run = ++this.runs;
    if (request.studio) {
      this.runner.cancel();
      return studioDrawing(request.flow, this.measure);
    }
    const plan = planAuto(buildGraph(request.flow, request.mode, request.unfolded), request.flow.steps.length, this.measure);
    performance.mark('flow-layout-start');
    const laidOut = await this.runner.layout(plan.elk);
    if (!laidOut || run !== this.runs) return undefined;
    performance.measure('flow layout', 'flow-layout-start');
    return readAuto(plan, laidOut);
  }
}
