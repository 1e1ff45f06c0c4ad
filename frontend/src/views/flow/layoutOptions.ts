// The Auto layout's root options: the layered root with closer spacing, keeping the steps in the
// flow's own order where it can. The faster set is chosen by the flow's number of steps, not by
// what a drawing shows, so that folding, unfolding and switching modes never change the set.
import { layeredOptions, type LayoutOptions } from '../shared/layeredOptions';

export const FLOW_CHANGES: LayoutOptions = {
  'elk.spacing.nodeNode': '22',
  'elk.layered.spacing.nodeNodeBetweenLayers': '36',
  'elk.layered.considerModelOrder.strategy': 'NODES_AND_EDGES',
};

/** Steps from which the faster set is used. */
export const FAST_FROM_STEPS = 200;

export function flowRootOptions(stepCount: number): LayoutOptions {
  return layeredOptions(stepCount, FAST_FROM_STEPS, FLOW_CHANGES);
}
