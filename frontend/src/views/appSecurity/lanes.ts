// The lanes drawing: user roles as pills on the left joined by curves to their module roles,
// which sit in module boxes on the right with bars for what they reach. Pointing lights a role
// and everything joined to it; a click on a pill keeps it lit.
import { select } from 'd3-selection';
import { DiagramFrame, type Layer } from '../shared/diagramFrame';
import { fitText, measureText } from '../shared/textMeasure';
import { reachText, userRoleReach, userRoleSummary, type AppSecurity, type ModuleGroup, type ModuleRoleInfo } from './appData';
import { layOutLanes, linkPath, NAME_WIDTH, PILL_HEIGHT, pillText, type LaneModule, type LanePill, type LaneRow, type Lanes } from './lanesLayout';

export type LaneTarget = { readonly kind: 'user'; readonly name: string } | { readonly kind: 'role'; readonly name: string };

export interface LanesHandlers {
  openModule(role: ModuleRoleInfo): void;
  /** The lit target changed (pointing or pinning); the footer follows it. */
  lit(target: LaneTarget | undefined): void;
}

interface LinkDatum {
  readonly id: string;
  readonly user: string;
  readonly role: string;
  readonly d: string;
}

const ROW_HEIGHT = 22;
const HEAD = 26;
const SVG_NS = 'http://www.w3.org/2000/svg';

const widths = new Map<string, number>();
/** Widths are measured once per text and weight. */
function measure(text: string, bold: boolean): number {
  const key = `${bold ? 'b' : 'n'}${text}`;
  let width = widths.get(key);
  if (width === undefined) {
    width = measureText(text, bold);
    widths.set(key, width);
  }
  return width;
}

const fitted = new Map<string, string>();
/** A name as drawn: cut to the room the layout gives names, once per text and weight. */
function shown(text: string, bold: boolean): string {
  const key = `${bold ? 'b' : 'n'}${text}`;
  let drawn = fitted.get(key);
  if (drawn === undefined) {
    drawn = fitText(text, NAME_WIDTH, bold);
    fitted.set(key, drawn);
  }
  return drawn;
}

export class LanesDrawing {
  readonly frame: DiagramFrame;
  private readonly links: Layer;
  private readonly boxes: Layer;
  private readonly pills: Layer;
  private lanes: Lanes | undefined;
  pinned: LaneTarget | undefined;
  private hovered: LaneTarget | undefined;

  constructor(private readonly handlers: LanesHandlers) {
    this.frame = new DiagramFrame({ onBackgroundClick: () => this.pin(undefined) });
    addHatch(this.frame.svg);
    this.links = this.frame.layer('lane-links');
    this.boxes = this.frame.layer('lane-modules');
    this.pills = this.frame.layer('lane-users');
  }

  /** The whole drawing, as a box to fit. */
  bounds(): { x: number; y: number; width: number; height: number } | undefined {
    return this.lanes ? { x: 0, y: 0, width: this.lanes.width, height: this.lanes.height } : undefined;
  }

  fit(): void {
    const box = this.bounds();
    if (box) this.frame.fit([box], { top: 10 });
  }

  draw(app: AppSecurity, groups: readonly ModuleGroup[]): void {
    const lanes = layOutLanes(app, groups, measure);
    this.lanes = lanes;
    this.drawModules(lanes);
    this.drawPills(lanes, app);
    this.drawLinks(lanes);
    // A pinned target that the filters no longer show is let go.
    if (this.pinned && !this.exists(this.pinned)) this.pinned = undefined;
    this.hovered = undefined;
    this.light();
  }

  /** Escape or a click on the background. */
  pin(target: LaneTarget | undefined): void {
    this.pinned = target;
    this.light();
  }

  current(): LaneTarget | undefined {
    return this.hovered ?? this.pinned;
  }

  private exists(target: LaneTarget): boolean {
    const lanes = this.lanes!;
    return target.kind === 'user'
      ? lanes.pills.some((pill) => pill.role.name === target.name)
      : lanes.modules.some((module) => module.rows.some((row) => row.role.qualifiedName === target.name));
  }

  private hover(target: LaneTarget | undefined): void {
    this.hovered = target;
    this.light();
  }

  private drawModules(lanes: Lanes): void {
    const modules = this.boxes
      .selectAll<SVGGElement, LaneModule>('g.lane-module')
      .data(lanes.modules, (module) => module.group.module)
      .join((enter) => {
        const group = enter.append('g');
        group.append('rect').attr('class', 'box').attr('rx', 4);
        group.append('text').attr('class', 'module-name');
        group.append('text').attr('class', 'origin');
        group.append('title');
        return group;
      })
      .attr('class', (module) => `lane-module ${module.group.origin}`)
      .attr('transform', (module) => `translate(${lanes.moduleX},${module.y})`);
    modules.select('rect.box').attr('width', lanes.moduleWidth).attr('height', (module) => module.height);
    modules.select('text.module-name').attr('x', 8).attr('y', HEAD / 2).text((module) => shown(module.group.module, true));
    modules.select(':scope > title').text((module) => module.group.module);
    modules
      .select('text.origin')
      .attr('x', lanes.moduleWidth - 8)
      .attr('y', HEAD / 2)
      .text((module) => (module.group.origin === 'marketplace' ? 'Marketplace' : module.group.origin === 'system' ? 'System' : ''));

    const rows = modules
      .selectAll<SVGGElement, LaneRow>('g.lane-row')
      .data((module) => module.rows, (row) => row.role.qualifiedName)
      .join((enter) => {
        const group = enter.append('g');
        group.append('rect').attr('class', 'hit');
        group.append('circle').attr('class', 'port').attr('r', 3);
        group.append('text').attr('class', 'role-name');
        group.append('text').attr('class', 'note');
        for (const kind of ['pages', 'microflows', 'entities']) group.append('rect').attr('class', `bar ${kind}`).attr('height', 10);
        group.append('text').attr('class', 'counts');
        group.append('title');
        return group;
      })
      .attr('class', (row) => `lane-row${row.unmapped ? ' unmapped' : ''}${row.role.module === 'System' ? '' : ' can-open'}`)
      .attr('data-role', (row) => row.role.qualifiedName)
      .attr('transform', (row, index) => `translate(0,${HEAD + index * ROW_HEIGHT})`);
    rows.select('rect.hit').attr('width', lanes.moduleWidth).attr('height', ROW_HEIGHT);
    rows.select('circle.port').attr('cx', 0).attr('cy', ROW_HEIGHT / 2);
    rows.select('text.role-name').attr('x', 12).attr('y', ROW_HEIGHT / 2).text((row) => shown(row.role.name, false));
    rows
      .select('text.note')
      .attr('x', lanes.moduleWidth - 8)
      .attr('y', ROW_HEIGHT / 2)
      .text((row) => (row.unmapped ? 'no user role' : ''));
    const barsX = lanes.barsX - lanes.moduleX;
    rows.each(function (row) {
      const [pages, microflows, entities] = row.bars;
      const group = select(this);
      group.select('rect.bar.pages').attr('x', barsX).attr('y', 6).attr('width', pages);
      group.select('rect.bar.microflows').attr('x', barsX + pages).attr('y', 6).attr('width', microflows);
      group.select('rect.bar.entities').attr('x', barsX + pages + microflows).attr('y', 6).attr('width', entities);
      const { reach } = row;
      const total = reach.pages + reach.microflows + reach.entities;
      group
        .select('text.counts')
        .attr('x', barsX + pages + microflows + entities + 6)
        .attr('y', ROW_HEIGHT / 2)
        .text(total ? `${reach.pages} · ${reach.microflows} · ${reach.entities}` : '–');
    });
    rows.select('title').text((row) =>
      [row.role.qualifiedName, ...(row.role.description ? [row.role.description] : []), `Reaches ${reachText(row.reach)}`].join('\n'),
    );
    rows
      .on('mouseenter', (_event: MouseEvent, row) => this.hover({ kind: 'role', name: row.role.qualifiedName }))
      .on('mouseleave', () => this.hover(undefined))
      .on('click', (event: MouseEvent, row) => {
        event.stopPropagation();
        if (row.role.module !== 'System') this.handlers.openModule(row.role);
      });
  }

  private drawPills(lanes: Lanes, app: AppSecurity): void {
    const pills = this.pills
      .selectAll<SVGGElement, LanePill>('g.lane-user')
      .data(lanes.pills, (pill) => pill.role.name)
      .join((enter) => {
        const group = enter.append('g');
        group.append('rect').attr('class', 'pill');
        group.append('text').attr('class', 'user-name');
        group.append('circle').attr('class', 'port').attr('r', 3);
        group.append('title');
        return group;
      })
      .attr('class', (pill) => `lane-user${pill.idle ? ' idle' : ''}`)
      .attr('transform', (pill) => `translate(0,${pill.y - PILL_HEIGHT / 2})`);
    pills
      .select('rect.pill')
      .attr('width', lanes.pillWidth)
      .attr('height', PILL_HEIGHT)
      .attr('rx', PILL_HEIGHT / 2);
    pills.select('text.user-name').attr('x', 14).attr('y', PILL_HEIGHT / 2).text((pill) => pillText({ ...pill.role, name: shown(pill.role.name, true) }));
    pills.select('circle.port').attr('cx', lanes.pillWidth).attr('cy', PILL_HEIGHT / 2);
    pills.select('title').text((pill) => userRoleSummary(app, pill.role));
    pills
      .on('mouseenter', (_event: MouseEvent, pill) => this.hover({ kind: 'user', name: pill.role.name }))
      .on('mouseleave', () => this.hover(undefined))
      .on('click', (event: MouseEvent, pill) => {
        event.stopPropagation();
        const pinnedHere = this.pinned?.kind === 'user' && this.pinned.name === pill.role.name;
        this.pin(pinnedHere ? undefined : { kind: 'user', name: pill.role.name });
      });
  }

  private drawLinks(lanes: Lanes): void {
    const centres = new Map<string, number>();
    for (const module of lanes.modules) for (const row of module.rows) centres.set(row.role.qualifiedName, row.centre);
    const links: LinkDatum[] = lanes.pills.flatMap((pill) =>
      pill.moduleRoles.map((role) => ({
        id: `${pill.role.name}\u0000${role}`,
        user: pill.role.name,
        role,
        d: linkPath(lanes.pillWidth, pill.y, lanes.moduleX, centres.get(role)!),
      })),
    );
    this.links
      .selectAll<SVGPathElement, LinkDatum>('path.lane-link')
      .data(links, (link) => link.id)
      .join('path')
      .attr('class', 'lane-link')
      .attr('d', (link) => link.d);
  }

  /** Classes only: the lit pills, rows and the links between lit ends; everything else fades. */
  private light(): void {
    const target = this.current();
    const lanes = this.lanes;
    const users = new Set<string>();
    const roles = new Set<string>();
    if (target && lanes) {
      if (target.kind === 'user') {
        users.add(target.name);
        for (const role of lanes.pills.find((pill) => pill.role.name === target.name)?.moduleRoles ?? []) roles.add(role);
      } else {
        roles.add(target.name);
        for (const pill of lanes.pills) if (pill.moduleRoles.includes(target.name)) users.add(pill.role.name);
      }
    }
    select(this.frame.svg).classed('lighting', target !== undefined);
    this.pills.selectAll<SVGGElement, LanePill>('g.lane-user').classed('lit', (pill) => users.has(pill.role.name));
    this.boxes.selectAll<SVGGElement, LaneRow>('g.lane-row').classed('lit', (row) => roles.has(row.role.qualifiedName));
    const lit = this.links
      .selectAll<SVGPathElement, LinkDatum>('path.lane-link')
      .classed('lit', (link) => users.has(link.user) && roles.has(link.role));
    lit.filter((link) => users.has(link.user) && roles.has(link.role)).raise();
    this.handlers.lit(target);
  }
}

/** The footer's words for the lit target. */
export function lanesFooter(app: AppSecurity, target: LaneTarget | undefined): string {
  if (!target) return 'Point at a role to light up its lines; click a user role to keep it lit, a module role to open its module security.';
  if (target.kind === 'user') {
    const role = app.userRoles.find((each) => each.name === target.name);
    if (!role) return '';
    const reach = userRoleReach(app, role);
    return `${role.name}: ${reach.moduleRoles} ${reach.moduleRoles === 1 ? 'module role' : 'module roles'} in ${reach.modules} ${reach.modules === 1 ? 'module' : 'modules'}, reaching ${reachText(reach)}. Flows are microflows only.`;
  }
  const role = app.moduleRoles.find((each) => each.qualifiedName === target.name);
  if (!role) return '';
  const holders = app.userRoles.filter((each) => each.moduleRoles.includes(role.qualifiedName)).map((each) => each.name);
  const reach = reachText({ pages: role.pages.length, microflows: role.microflows.length, entities: role.entities.length });
  return holders.length
    ? `${role.qualifiedName}: in ${holders.join(', ')}. Reaches ${reach}.`
    : `${role.qualifiedName}: no user role has it, so its access rules apply to nobody. Reaches ${reach}.`;
}

/** The hatching of unmapped rows: lines 6 apart, turned 45°. */
function addHatch(svg: SVGSVGElement): void {
  if (svg.querySelector('#hatch')) return;
  const defs = document.createElementNS(SVG_NS, 'defs');
  const pattern = document.createElementNS(SVG_NS, 'pattern');
  pattern.id = 'hatch';
  pattern.setAttribute('width', '6');
  pattern.setAttribute('height', '6');
  pattern.setAttribute('patternUnits', 'userSpaceOnUse');
  pattern.setAttribute('patternTransform', 'rotate(45)');
  const line = document.createElementNS(SVG_NS, 'line');
  line.setAttribute('x1', '0');
  line.setAttribute('y1', '0');
  line.setAttribute('x2', '0');
  line.setAttribute('y2', '6');
  pattern.append(line);
  defs.append(pattern);
  svg.prepend(defs);
}
