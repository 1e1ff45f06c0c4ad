// The activity and event icons, drawn for this view on a 16 × 16 grid. Each icon is a base glyph
// (an object, a list, a page, a message, a workflow…) with an optional badge in its lower right
// corner that says what happens to it (create, change, commit, delete, retrieve…). Parts name a
// colour role; each variant gives the roles their colours, dark ink on light backgrounds and light
// ink on dark ones.

export type Role = 'ink' | 'paper' | 'blue' | 'green' | 'red' | 'orange' | 'purple' | 'teal' | 'yellow' | 'grey';

/** A stroked (`s`) or filled (`f`) path in one colour role. */
export type Part = readonly [Role, 's' | 'f', string];

export type Variant = 'light' | 'dark';

export const VARIANT_COLOURS: Readonly<Record<Variant, Readonly<Record<Role, string>>>> = {
  light: {
    ink: '#424242',
    paper: '#ffffff',
    blue: '#1a6fc4',
    green: '#388a34',
    red: '#c72e2e',
    orange: '#b86e0f',
    purple: '#6c4fc4',
    teal: '#17808f',
    yellow: '#9c7f0a',
    grey: '#6f7782',
  },
  dark: {
    ink: '#c5c5c5',
    paper: '#1f1f1f',
    blue: '#75beff',
    green: '#89d185',
    red: '#f48771',
    orange: '#e8ab53',
    purple: '#b99bf0',
    teal: '#4ec9b0',
    yellow: '#e2c541',
    grey: '#a0a8b3',
  },
};

const rect = (x: number, y: number, w: number, h: number) => `M${x} ${y}h${w}v${h}h${-w}z`;
const dot = (x: number, y: number, r: number) => `M${x + r} ${y}a${r} ${r} 0 1 1 ${-2 * r} 0 ${r} ${r} 0 0 1 ${2 * r} 0z`;

// ---- base glyphs -------------------------------------------------------------------------------

const object: Part[] = [
  ['paper', 'f', rect(1.5, 3.5, 10, 8)],
  ['blue', 'f', rect(1.5, 3.5, 10, 2.5)],
  ['ink', 's', rect(1.5, 3.5, 10, 8)],
];
const objects: Part[] = [['ink', 's', 'M3.5 1.5h10v8'], ...object];
const list: Part[] = [
  ['blue', 'f', `${rect(1.5, 2.5, 2, 2)}${rect(1.5, 6, 2, 2)}${rect(1.5, 9.5, 2, 2)}`],
  ['ink', 's', 'M5.5 3.5h7M5.5 7h7M5.5 10.5h7'],
];
const variable: Part[] = [
  ['ink', 's', 'M4 2.5C2.5 2.5 2.5 3.5 2.5 5S2 7 1.5 7c.5 0 1 .5 1 2s0 2.5 1.5 2.5M10 2.5c1.5 0 1.5 1 1.5 2.5s.5 2 1 2c-.5 0-1 .5-1 2s0 2.5-1.5 2.5'],
  ['teal', 's', 'M5 5l4 4M9 5l-4 4'],
];
const flow: Part[] = [
  ['green', 'f', dot(2.5, 7, 2)],
  ['ink', 's', 'M4.5 7h3M6.5 5.5 8 7 6.5 8.5'],
  ['paper', 'f', rect(8.5, 4, 5, 6)],
  ['purple', 's', rect(8.5, 4, 5, 6)],
];
const nanoflow: Part[] = [
  ['teal', 'f', dot(2.5, 7, 2)],
  ['ink', 's', 'M4.5 7h3.5'],
  ['yellow', 'f', 'M11 2.5 8.5 7.5H11l-1 4.5 3.5-5.5H11l1.5-4z'],
];
const page: Part[] = [
  ['paper', 'f', rect(1.5, 2.5, 12, 10)],
  ['teal', 'f', rect(1.5, 2.5, 12, 2.5)],
  ['ink', 's', rect(1.5, 2.5, 12, 10)],
];
const home: Part[] = [
  ['paper', 'f', 'M3 7.5v6h10v-6L8 3z'],
  ['ink', 's', 'M1.5 8.5 8 2.5l6.5 6M3.5 7v6.5h9V7'],
  ['teal', 'f', rect(6.5, 9.5, 3, 4)],
];
const bubble: Part[] = [
  ['paper', 'f', 'M1.5 2.5h12v8h-7l-3 3v-3h-2z'],
  ['ink', 's', 'M1.5 2.5h12v8h-7l-3 3v-3h-2z'],
];
const message = (role: Role, mark: string): Part[] => [...bubble, [role, 's', mark]];
const globe: Part[] = [
  ['paper', 'f', dot(7, 7, 5.5)],
  ['ink', 's', `${dot(7, 7, 5.5)}M1.5 7h11M7 1.5c-2 2-2 9 0 11M7 1.5c2 2 2 9 0 11`],
];
const sheet: Part[] = [
  ['paper', 'f', 'M2.5 1.5h6l3 3v9h-9z'],
  ['ink', 's', 'M2.5 1.5h6l3 3v9h-9zM8.5 1.5v3h3'],
];
const written: Part[] = [...sheet, ['grey', 's', 'M4.5 7h5M4.5 9h5M4.5 11h3']];
const meter: Part[] = [
  ['ink', 's', 'M1.5 11.5a6 6 0 0 1 12 0'],
  ['orange', 's', 'M7.5 11.5l3-4'],
  ['ink', 'f', dot(7.5, 11.5, 1)],
];
const tally: Part[] = [
  ['paper', 'f', rect(1.5, 3.5, 12, 7)],
  ['ink', 's', rect(1.5, 3.5, 12, 7)],
  ['orange', 's', 'M4 5.5v3M6 5.5v3M8 5.5v3M10.5 5.5v3'],
];
const workflow: Part[] = [
  ['paper', 'f', `${rect(1.5, 1.5, 5, 3.5)}${rect(7.5, 8, 5, 3.5)}`],
  ['purple', 's', `${rect(1.5, 1.5, 5, 3.5)}${rect(7.5, 8, 5, 3.5)}`],
  ['ink', 's', 'M4 5v4.5h3.5'],
];
const sync: Part[] = [
  ['ink', 's', 'M12 5.5A5 5 0 0 0 3 4.5M2 8.5a5 5 0 0 0 9 1'],
  ['blue', 's', 'M3 2v2.5h2.5M11 12V9.5H8.5'],
];
const device: Part[] = [
  ['paper', 'f', rect(3.5, 1.5, 7, 12)],
  ['ink', 's', `${rect(3.5, 1.5, 7, 12)}M6 11.5h2`],
];
const mapping = (into: boolean): Part[] => [
  ['ink', 's', 'M1.5 3.5h3M1.5 6.5h3M1.5 9.5h3'],
  ['ink', 's', into ? 'M5 6.5h3M6.5 5 8 6.5 6.5 8' : 'M5 6.5h3M6.5 5 5 6.5 6.5 8'],
  ['paper', 'f', rect(8.5, 2.5, 5, 8)],
  ['blue', 'f', rect(8.5, 2.5, 5, 2)],
  ['ink', 's', rect(8.5, 2.5, 5, 8)],
];
const braces: Part[] = [
  ['ink', 's', 'M5 2.5C3.5 2.5 3.5 3.5 3.5 5S3 7 2.5 7c.5 0 1 .5 1 2s0 2.5 1.5 2.5M9 2.5c1.5 0 1.5 1 1.5 2.5s.5 2 1 2c-.5 0-1 .5-1 2s0 2.5-1.5 2.5'],
];
const javascript: Part[] = [...braces, ['yellow', 'f', dot(7, 7, 1)]];
const cup: Part[] = [
  ['paper', 'f', 'M2.5 6.5h7v3a3 3 0 0 1-3 3h-1a3 3 0 0 1-3-3z'],
  ['ink', 's', 'M2.5 6.5h7v3a3 3 0 0 1-3 3h-1a3 3 0 0 1-3-3zM9.5 7.5h1a1.5 1.5 0 0 1 0 3h-1'],
  ['orange', 's', 'M4.5 1.5c0 1 1 1 1 2.5M7 1.5c0 1 1 1 1 2.5'],
];
const plug: Part[] = [
  ['paper', 'f', rect(1.5, 4.5, 8, 8)],
  ['ink', 's', `${rect(1.5, 4.5, 8, 8)}M6.5 1.5h6v6`],
  ['purple', 's', 'M12.5 1.5 6 8'],
];
const cylinder: Part[] = [
  ['paper', 'f', 'M1.5 3.5v7c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2v-7z'],
  ['ink', 's', 'M12.5 3.5c0 1.1-2.5 2-5.5 2s-5.5-.9-5.5-2 2.5-2 5.5-2 5.5.9 5.5 2zM1.5 3.5v7c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2v-7'],
  ['blue', 's', 'M1.5 7c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2'],
];
const network: Part[] = [
  ['ink', 's', 'M3 3.5l4 3.5-4 3.5M7 7h4.5'],
  ['purple', 'f', `${dot(3, 3.5, 1.5)}${dot(3, 10.5, 1.5)}${dot(7, 7, 1.5)}${dot(12, 7, 1.5)}`],
];
const envelope: Part[] = [
  ['paper', 'f', rect(1.5, 3.5, 12, 8)],
  ['ink', 's', `${rect(1.5, 3.5, 12, 8)}M1.5 3.5l6 4.5 6-4.5`],
];
const sigma: Part[] = [
  ['ink', 's', 'M11.5 2.5h-9l4.5 5-4.5 5h9'],
  ['blue', 's', 'M11.5 2.5v1.5M11.5 12.5V11'],
];
const union: Part[] = [
  ['ink', 's', 'M1.5 3.5h5M1.5 6.5h5M7.5 9.5h5M7.5 12.5h5'],
  ['blue', 's', 'M4 8.5v2a2 2 0 0 0 2 2'],
];
const swap: Part[] = [...object, ['orange', 's', 'M13.5 1.5v4h-3']];
const download: Part[] = [
  ['ink', 's', 'M1.5 9.5v3h12v-3'],
  ['teal', 's', 'M7.5 1.5v8M4.5 6.5l3 3 3-3'],
];
const fallback: Part[] = [
  ['paper', 'f', rect(2.5, 2.5, 11, 11)],
  ['ink', 's', rect(2.5, 2.5, 11, 11)],
  ['grey', 'f', `${dot(5, 8, 1)}${dot(8, 8, 1)}${dot(11, 8, 1)}`],
];

// ---- badges, in the lower right corner over a patch of background --------------------------------

const PATCH: Part = ['paper', 'f', dot(12, 12, 4)];
const badges = {
  create: [['green', 's', 'M12 9v6M9 12h6']],
  change: [['orange', 'f', 'M9 15l.6-2.4 4-4 1.8 1.8-4 4z']],
  commit: [['green', 's', 'M9 12l2 2 4-4.5']],
  remove: [['red', 's', 'M9.5 9.5l5 5M14.5 9.5l-5 5']],
  retrieve: [['blue', 's', 'M12 8.5v6M9.5 12l2.5 2.5 2.5-2.5']],
  send: [['blue', 's', 'M12 15V9M9.5 11.5 12 9l2.5 2.5']],
  rollback: [['orange', 's', 'M10 10.5h3a2 2 0 0 1 0 4h-2M11.5 9 10 10.5l1.5 1.5']],
  call: [['purple', 's', 'M8.5 12h6M12.5 9.5 15 12l-2.5 2.5']],
  close: [['red', 's', 'M10 10l4 4M14 10l-4 4']],
  lock: [['ink', 's', 'M11 11.5V10a1.5 1.5 0 0 1 3 0v1.5'], ['orange', 'f', rect(9.5, 11.5, 6, 4)]],
  unlock: [['ink', 's', 'M11 11.5V9.5a1.5 1.5 0 0 1 3 0'], ['green', 'f', rect(9.5, 11.5, 6, 4)]],
  notify: [['orange', 'f', 'M9.5 14h5l-1-1.5V11a1.5 1.5 0 0 0-3 0v1.5zM11.5 14.5h1v1h-1z']],
  operate: [['purple', 's', `${dot(12, 12, 2.5)}M12 8.5v1M12 14.5v1M8.5 12h1M14.5 12h1`]],
  plusOne: [['green', 's', 'M8.5 12h3M10 10.5v3M13.5 9.5v5l-1 .5']],
  open: [['teal', 's', 'M9.5 14.5l5-5M11 9.5h3.5V13']],
  records: [['blue', 's', 'M9.5 10h5M9.5 12h5M9.5 14h5']],
  feedback: [['red', 's', 'M12 9v3.5M12 14.5v.5']],
  transform: [['blue', 's', 'M9 10.5h5.5M13 9l1.5 1.5L13 12M15 13.5H9.5M11 12l-1.5 1.5L11 15']],
} satisfies Record<string, Part[]>;

const withBadge = (base: Part[], badge: Part[]): Part[] => [...base, PATCH, ...badge];

// ---- the icons by key -------------------------------------------------------------------------------

const CIRCLE = dot(8, 8, 5.5);

export const ICON_ART: Readonly<Record<string, readonly Part[]>> = {
  EventStart: [['green', 'f', CIRCLE], ['ink', 's', CIRCLE]],
  EventEnd: [['paper', 'f', CIRCLE], ['red', 's', CIRCLE], ['red', 'f', dot(8, 8, 3)]],
  EventError: [['paper', 'f', CIRCLE], ['red', 's', CIRCLE], ['red', 'f', 'M9 4 5.5 8.5h2.5L7 12l3.5-4.5H8z']],
  EventBreak: [['paper', 'f', CIRCLE], ['orange', 's', `${CIRCLE}M5.5 8h5`]],
  EventContinue: [['paper', 'f', CIRCLE], ['green', 's', `${CIRCLE}M5.5 8h5M8.5 6l2 2-2 2`]],
  Decision: [['paper', 'f', 'M8 1.5 14.5 8 8 14.5 1.5 8z'], ['orange', 's', 'M8 1.5 14.5 8 8 14.5 1.5 8z']],
  LoopedActivity: [['ink', 's', 'M13 8a5 5 0 1 1-1.5-3.6'], ['blue', 's', 'M12 1.5v3h-3']],
  GenericFallback: fallback,

  MfAggregateList: sigma,
  MfCallExternalAction: plug,
  MfJavaActionCall: cup,
  Javascript: javascript,
  MfMicroflowCall: flow,
  MlModelCall: network,
  Nanoflow: nanoflow,
  MfCallRestService: withBadge(globe, badges.send),
  MfCallWebService: withBadge(globe, badges.call),
  MfCallRestOperation: withBadge(globe, badges.transform),
  WorkflowMicroflowCallWorkflow: withBadge(workflow, badges.call),
  NfCancelSync: withBadge(sync, badges.close),
  MfEntityCast: swap,
  MfChangeList: withBadge(list, badges.change),
  MfEntitiesEdit: withBadge(object, badges.change),
  MfChangeVariable: withBadge(variable, badges.change),
  WorkflowMicroflowWorkflowOperation: withBadge(workflow, badges.operate),
  NfClearFromClient: withBadge(device, badges.remove),
  MfClosePage: withBadge(page, badges.close),
  MfEntitiesCommit: withBadge(objects, badges.commit),
  WorkflowMicroflowCompleteTask: withBadge(workflow, badges.commit),
  MfMeterCounter: tally,
  MfCreateList: withBadge(list, badges.create),
  MfEntityCreate: withBadge(object, badges.create),
  MfCreateVariable: withBadge(variable, badges.create),
  MfEntitiesDelete: withBadge(objects, badges.remove),
  MfDeleteExternalObject: withBadge(plug, badges.remove),
  MfDownloadFile: download,
  MfExportMapping: mapping(false),
  MfMeterGauge: meter,
  MfGenerateDocument: withBadge(written, badges.create),
  WorkflowMicroflowRetrieveWorkflowActivityRecords: withBadge(workflow, badges.records),
  WorkflowMicroflowRetrieveWorkflowData: withBadge(workflow, badges.retrieve),
  MfImportMapping: mapping(true),
  MfMeterCounterIncrementByOne: withBadge(tally, badges.plusOne),
  MfUnifyList: union,
  WorkflowMicroflowLock: withBadge(workflow, badges.lock),
  MfLogMessage: written,
  WorkflowMicroflowNotifyWorkflow: withBadge(workflow, badges.notify),
  MfQueryExternalDatabase: withBadge(cylinder, badges.retrieve),
  MfEntitiesRetrieve: withBadge(object, badges.retrieve),
  MfListRetrieve: withBadge(list, badges.retrieve),
  MfEntitiesRollback: withBadge(object, badges.rollback),
  MfSendEmail: withBadge(envelope, badges.send),
  MfSendExternalObject: withBadge(plug, badges.send),
  MfShowErrorMessage: message('red', 'M5.5 4.5l4 4M9.5 4.5l-4 4'),
  MfShowHomePage: home,
  MfShowInfoMessage: message('blue', 'M7.5 5.5v3.5M7.5 4v.5'),
  MfShowPage: withBadge(page, badges.open),
  WorkflowMicroflowOpenUserTaskPage: withBadge(page, badges.commit),
  MfShowWarningMessage: message('orange', 'M7.5 4v3M7.5 8.5V9'),
  WorkflowMicroflowOpenWorkflowPage: withBadge(page, badges.operate),
  NfSyncData: sync,
  MfDataTransformation: withBadge(braces, badges.transform),
  WorkflowMicroflowUnlock: withBadge(workflow, badges.unlock),
  MfShowValidationFeedback: withBadge(bubble, badges.feedback),
};
