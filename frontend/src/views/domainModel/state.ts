// What the view knows and what the user chose: the documents with their indexes, the flow table,
// the choices, the focus and the selection.
import { defaultChoices, type Choices } from './choices';
import type { Association, DomainModel, Entity, Enumeration, Usage } from './documents';
import { buildFlowTable, type FlowTable } from './flowTable';

export class ViewState {
  private current: DomainModel | undefined;
  private entityIndex = new Map<string, Entity>();
  private enumerationIndex = new Map<string, Enumeration>();
  private associationIndex = new Map<string, Association>();
  /** None until the usage arrived. */
  usage: Usage | undefined;
  /** Why the usage could not be read. */
  problem: string | undefined;
  flows: FlowTable = new Map();
  choices: Choices = defaultChoices(undefined);
  /** Only this node and its links are drawn. */
  focus: string | undefined;
  /** A node id, or "association:" and an association's qualified name. */
  selection: string | undefined;
  /** Whether a model or usage message came before: their first ones are special. */
  hadModel = false;
  hadUsage = false;

  get model(): DomainModel | undefined {
    return this.current;
  }

  set model(model: DomainModel | undefined) {
    this.current = model;
    this.entityIndex = new Map(model?.entities.map((entity) => [entity.qualifiedName, entity]));
    this.enumerationIndex = new Map(model?.enumerations.map((enumeration) => [enumeration.qualifiedName, enumeration]));
    this.associationIndex = new Map(model?.associations.map((association) => [`association:${association.qualifiedName}`, association]));
  }

  rebuildFlows(): void {
    this.flows = this.current ? buildFlowTable(this.current, this.usage) : new Map();
  }

  entity(id: string | undefined): Entity | undefined {
    return id === undefined ? undefined : this.entityIndex.get(id);
  }

  enumeration(id: string | undefined): Enumeration | undefined {
    return id === undefined ? undefined : this.enumerationIndex.get(id);
  }

  /** By its line id, "association:" and its qualified name. */
  association(id: string | undefined): Association | undefined {
    return id === undefined ? undefined : this.associationIndex.get(id);
  }

  /** An entity, enumeration or flow id this model knows. */
  knows(id: string): boolean {
    return this.entityIndex.has(id) || this.enumerationIndex.has(id) || this.flows.has(id);
  }
}
