// The force simulation of the graph: bodies start where they were last seen (or next to a linked
// neighbour that was), are pulled together by their links, pushed apart by charge and collision,
// and held near the middle.
import { forceCollide, forceLink, forceManyBody, forceSimulation, forceX, forceY, type Simulation, type SimulationNodeDatum } from 'd3-force';
import type { Link } from '../links';

export interface Body extends SimulationNodeDatum {
  readonly id: string;
  readonly radius: number;
  readonly links: number;
}

export interface Position {
  readonly x: number;
  readonly y: number;
}

const LINK_GAP = 60;
const CHARGE = -250;
const CHARGE_PER_RADIUS = -16;
const CHARGE_REACH = 900;
const COLLISION_GAP = 12;
const NEIGHBOUR_SPREAD = 40;

/** Where each body starts: its remembered position, else beside the first linked node that has one. */
export function startPositions(
  ids: readonly string[],
  links: readonly Link[],
  remembered: ReadonlyMap<string, Position>,
  random: () => number,
): Map<string, Position> {
  const starts = new Map<string, Position>();
  const neighbours = new Map<string, string[]>();
  for (const link of links) {
    if (link.source === link.target) continue;
    (neighbours.get(link.source) ?? neighbours.set(link.source, []).get(link.source)!).push(link.target);
    (neighbours.get(link.target) ?? neighbours.set(link.target, []).get(link.target)!).push(link.source);
  }
  for (const id of ids) {
    const known = remembered.get(id);
    if (known) {
      starts.set(id, known);
      continue;
    }
    const near = neighbours.get(id)?.map((other) => remembered.get(other)).find((position) => position);
    if (near) {
      starts.set(id, {
        x: near.x + (random() * 2 - 1) * NEIGHBOUR_SPREAD,
        y: near.y + (random() * 2 - 1) * NEIGHBOUR_SPREAD,
      });
    }
  }
  return starts;
}

/** A stopped simulation with the graph's forces. */
export function makeSimulation<B extends Body>(bodies: B[], links: readonly Link[], random: () => number): Simulation<B, undefined> {
  const byId = new Map(bodies.map((body) => [body.id, body]));
  const pulls = links
    .filter((link) => link.source !== link.target && byId.has(link.source) && byId.has(link.target))
    .map((link) => ({ source: link.source, target: link.target }));
  return forceSimulation<B>(bodies)
    .stop()
    .randomSource(random)
    .force(
      'link',
      forceLink<B, { source: string | B; target: string | B }>(pulls)
        .id((body) => body.id)
        .distance((pull) => (pull.source as B).radius + (pull.target as B).radius + LINK_GAP),
    )
    .force(
      'charge',
      forceManyBody<B>()
        .strength((body) => CHARGE + CHARGE_PER_RADIUS * body.radius)
        .distanceMax(CHARGE_REACH),
    )
    .force(
      'collide',
      forceCollide<B>()
        .radius((body) => body.radius + COLLISION_GAP)
        .iterations(2),
    )
    .force('x', forceX<B>(0).strength(0.05))
    .force('y', forceY<B>(0).strength(0.07));
}
