// The nodes and links of one drawing, built afresh from the flow document for each layout.
// Details mode shows every step and connection; Logic mode leaves the merges out and folds the
// technical chains that are not unfolded. Notes come last, with a link from each step they are on.
import { activityCaption, stepIcon } from './activities';
import { technicalChains } from './chains';
import type { ConnectionLayout, FlowConnection, FlowDocument, FlowStep, Value } from './flowDocument';
import { withoutMerges } from './merges';
import { detailRows, parameterRows } from './rows';

export type Mode = 'logic' | 'details';

export interface FlowNode {
  readonly id: string;
  /** The step's kind, or `technical` for a folded chain, `note` or `parameter`. */
  readonly kind: string;
  readonly category: string;
  readonly color: string | null;
  readonly icon: string | null;
  readonly parent: string | null;
  /** The small caption line above the title. */
  readonly label: string;
  readonly title: string;
  readonly rows: readonly Value[];
  /** The step ids the node stands for. */
  readonly steps: readonly string[];
  readonly disabled: boolean;
  readonly calls: string | null;
}

export interface FlowLink {
  readonly id: string;
  readonly kind: 'flow' | 'error' | 'note';
  readonly source: string;
  readonly target: string;
  readonly label: string;
  /** The connection's stored shape, for the Studio Pro layout. */
  readonly layout?: ConnectionLayout;
}

export interface FlowGraph {
  readonly nodes: readonly FlowNode[];
  readonly links: readonly FlowLink[];
}

export function buildGraph(flow: FlowDocument, mode: Mode, unfolded: ReadonlySet<string> = new Set()): FlowGraph {
  const logic = mode === 'logic';
  const steps = logic ? flow.steps.filter((step) => step.kind !== 'merge') : flow.steps;
  const connections = logic ? withoutMerges(flow.steps, flow.connections) : flow.connections;
  const chains = logic ? technicalChains(steps, connections, unfolded) : [];
  // Every member of a chain is drawn as its chain's first step.
  const drawnAs = new Map<string, string>();
  for (const chain of chains) for (const id of chain) drawnAs.set(id, chain[0]);
  const chainAt = new Map(chains.map((chain) => [chain[0], chain]));
  const stepIds = new Set(steps.map((step) => step.id));
  const parents = containingSteps(steps, stepIds);

  const nodes: FlowNode[] = [];
  for (const step of steps) {
    const parent = parents.get(step.id) ?? null;
    const chain = chainAt.get(step.id);
    if (chain) {
      nodes.push({
        id: step.id,
        kind: 'technical',
        category: step.category,
        color: null,
        icon: null,
        parent,
        label: '',
        title: chain.length === 1 ? '1 technical step' : `${chain.length} technical steps`,
        rows: [],
        steps: chain,
        disabled: false,
        calls: null,
      });
      continue;
    }
    if (drawnAs.has(step.id)) continue;
    const rows = logic ? (step.kind === 'start' ? parameterRows(flow) : []) : detailRows(flow, step);
    nodes.push({
      id: step.id,
      kind: step.kind,
      category: step.category,
      color: step.color,
      icon: stepIcon(step.kind, step.activity),
      parent,
      label: [activityCaption(step.activity), step.disabled ? 'disabled' : ''].filter((part) => part !== '').join(' · '),
      title: step.summary,
      rows,
      steps: [step.id],
      disabled: step.disabled,
      calls: step.calls,
    });
  }

  const links: FlowLink[] = [];
  connections.forEach((connection, index) => {
    const source = drawnAs.get(connection.from) ?? connection.from;
    const target = drawnAs.get(connection.to) ?? connection.to;
    if (!stepIds.has(source) || !stepIds.has(target)) return;
    if (source === target && drawnAs.has(connection.from) && drawnAs.has(connection.to)) return;
    const link: FlowLink = {
      id: `c${index}`,
      kind: connection.error !== undefined ? 'error' : 'flow',
      source,
      target,
      label: linkLabel(connection, logic),
    };
    links.push(connection.layout ? { ...link, layout: connection.layout } : link);
  });

  const byId = new Map(nodes.map((node) => [node.id, node]));
  flow.notes.forEach((note, index) => {
    const id = `note${index}`;
    const attached = [...new Set(note.attachedTo.map((step) => drawnAs.get(step) ?? step).filter((step) => byId.has(step)))];
    nodes.push({
      id,
      kind: 'note',
      category: 'other',
      color: null,
      icon: null,
      parent: attached.length ? byId.get(attached[0])!.parent : null,
      label: '',
      title: note.text,
      rows: [],
      steps: [],
      disabled: false,
      calls: null,
    });
    for (const step of attached) links.push({ id: `${id}:${step}`, kind: 'note', source: step, target: id, label: '' });
  });
  return { nodes, links };
}

/**
 * The parent of each step that has one among the drawn steps. A step that would contain itself
 * (its parents lead back to it) stands at the top level: a nesting without end has no drawing.
 */
function containingSteps(steps: readonly FlowStep[], drawn: ReadonlySet<string>): Map<string, string> {
  const declared = new Map(steps.flatMap((step) => (step.parent !== null && drawn.has(step.parent) ? [[step.id, step.parent] as const] : [])));
  const parents = new Map<string, string>();
  for (const [id, parent] of declared) {
    const passed = new Set<string>();
    let above: string | undefined = parent;
    while (above !== undefined && above !== id && !passed.has(above)) {
      passed.add(above);
      above = declared.get(above);
    }
    if (above !== id) parents.set(id, parent);
  }
  return parents;
}

function linkLabel(connection: FlowConnection, logic: boolean): string {
  if (connection.error === undefined) return connection.label ?? '';
  if (logic) return 'error';
  if (connection.error === 'rollback') return 'error, with rollback';
  if (connection.error === 'without-rollback') return 'error, without rollback';
  return '';
}
