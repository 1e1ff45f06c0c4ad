// The Auto layout's root options: the layered root with closer spacing, keeping the steps in the
// flow's own order where it can. The faster set is chosen by the flow's number of steps, not by
// what a drawing shows, so that folding, unfolding and switching modes never change the set.
import { layeredOptions, type LayoutOptions } from '../shared/layeredOptions';

export const FLOW_CHANGES: LayoutOptions = {
  'elk.spacing.nodeNode': '22',
  'elk.layered.spacing.nodeNodeBetweenLayers': '36',
  'elk.layered.considerModelOrder.strategy': 'NODES_AND_EDGES',
};

/**
 * Steps from which the faster set is used. Measured on generated flows (loops, merges, error
 * branches): NETWORK_SIMPLEX takes about 0.2 s at 200 steps, twice the faster set, and grows
 * faster (0.6 s against 0.35 s at 500, 1.4 to 2.1 s against 0.7 s at 1,000).
 */
export const FAST_FROM_STEPS = 200;

export function flowRootOptions(stepCount: number): LayoutOptions {
  return layeredOptions(stepCount, FAST_FROM_STEPS, FLOW_CHANGES);
}

/** The most a line's label takes in the drawing; a longer one is cut, whole in the line's tooltip. */
export const LABEL_MAX_WIDTH = 240;
