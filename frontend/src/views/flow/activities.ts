// What each activity is called above an action's title and which icon it wears, and the fixed
// icons of the other step kinds.

interface Activity {
  readonly caption: string;
  readonly icon: string;
}

const ACTIVITIES: Readonly<Record<string, Activity>> = {
  'aggregate-list': { caption: 'Aggregate list', icon: 'MfAggregateList' },
  'call-external-action': { caption: 'Call external action', icon: 'MfCallExternalAction' },
  'call-java-action': { caption: 'Call Java action', icon: 'MfJavaActionCall' },
  'call-javascript-action': { caption: 'Call JavaScript action', icon: 'Javascript' },
  'call-microflow': { caption: 'Call microflow', icon: 'MfMicroflowCall' },
  'call-ml-model': { caption: 'Call ML model', icon: 'MlModelCall' },
  'call-nanoflow': { caption: 'Call nanoflow', icon: 'Nanoflow' },
  'call-rest-service': { caption: 'Call REST service', icon: 'MfCallRestService' },
  'call-web-service': { caption: 'Call web service', icon: 'MfCallWebService' },
  'call-workflow': { caption: 'Call workflow', icon: 'WorkflowMicroflowCallWorkflow' },
  'cancel-synchronization': { caption: 'Cancel synchronization', icon: 'NfCancelSync' },
  cast: { caption: 'Cast object', icon: 'MfEntityCast' },
  'change-list': { caption: 'Change list', icon: 'MfChangeList' },
  'change-object': { caption: 'Change object', icon: 'MfEntitiesEdit' },
  'change-variable': { caption: 'Change variable', icon: 'MfChangeVariable' },
  'change-workflow-state': { caption: 'Change workflow state', icon: 'WorkflowMicroflowWorkflowOperation' },
  'clear-from-client': { caption: 'Clear from device', icon: 'NfClearFromClient' },
  'close-page': { caption: 'Close page', icon: 'MfClosePage' },
  commit: { caption: 'Commit object(s)', icon: 'MfEntitiesCommit' },
  'complete-user-task': { caption: 'Complete user task', icon: 'WorkflowMicroflowCompleteTask' },
  counter: { caption: 'Counter', icon: 'MfMeterCounter' },
  'create-list': { caption: 'Create list', icon: 'MfCreateList' },
  'create-object': { caption: 'Create object', icon: 'MfEntityCreate' },
  'create-variable': { caption: 'Create variable', icon: 'MfCreateVariable' },
  delete: { caption: 'Delete object(s)', icon: 'MfEntitiesDelete' },
  'delete-external-object': { caption: 'Delete external object', icon: 'MfDeleteExternalObject' },
  'download-file': { caption: 'Download file', icon: 'MfDownloadFile' },
  'export-mapping': { caption: 'Export with mapping', icon: 'MfExportMapping' },
  gauge: { caption: 'Gauge', icon: 'MfMeterGauge' },
  'generate-document': { caption: 'Generate document', icon: 'MfGenerateDocument' },
  'get-workflow-activity-records': { caption: 'Retrieve workflow activity records', icon: 'WorkflowMicroflowRetrieveWorkflowActivityRecords' },
  'get-workflow-data': { caption: 'Retrieve workflow context', icon: 'WorkflowMicroflowRetrieveWorkflowData' },
  'get-workflows': { caption: 'Retrieve workflows', icon: 'WorkflowMicroflowRetrieveWorkflowData' },
  'import-mapping': { caption: 'Import with mapping', icon: 'MfImportMapping' },
  'increment-counter': { caption: 'Increment counter', icon: 'MfMeterCounterIncrementByOne' },
  'list-operation': { caption: 'List operation', icon: 'MfUnifyList' },
  'lock-workflow': { caption: 'Lock workflow', icon: 'WorkflowMicroflowLock' },
  'log-message': { caption: 'Log message', icon: 'MfLogMessage' },
  'notify-workflow': { caption: 'Notify workflow', icon: 'WorkflowMicroflowNotifyWorkflow' },
  'query-external-database': { caption: 'Query external database', icon: 'MfQueryExternalDatabase' },
  retrieve: { caption: 'Retrieve object(s)', icon: 'MfEntitiesRetrieve' },
  'retrieve-list': { caption: 'Retrieve object(s)', icon: 'MfListRetrieve' },
  rollback: { caption: 'Rollback object', icon: 'MfEntitiesRollback' },
  'send-email': { caption: 'Send email', icon: 'MfSendEmail' },
  'send-external-object': { caption: 'Send external object', icon: 'MfSendExternalObject' },
  'send-rest-request': { caption: 'Send REST request', icon: 'MfCallRestOperation' },
  'show-error': { caption: 'Show message', icon: 'MfShowErrorMessage' },
  'show-home-page': { caption: 'Show home page', icon: 'MfShowHomePage' },
  'show-information': { caption: 'Show message', icon: 'MfShowInfoMessage' },
  'show-page': { caption: 'Show page', icon: 'MfShowPage' },
  'show-user-task-page': { caption: 'Show user task page', icon: 'WorkflowMicroflowOpenUserTaskPage' },
  'show-warning': { caption: 'Show message', icon: 'MfShowWarningMessage' },
  'show-workflow-page': { caption: 'Show workflow page', icon: 'WorkflowMicroflowOpenWorkflowPage' },
  synchronize: { caption: 'Synchronize', icon: 'NfSyncData' },
  'transform-json': { caption: 'Transform JSON', icon: 'MfDataTransformation' },
  'unlock-workflow': { caption: 'Unlock workflow', icon: 'WorkflowMicroflowUnlock' },
  'validation-feedback': { caption: 'Validation feedback', icon: 'MfShowValidationFeedback' },
};

const KIND_ICONS: Readonly<Record<string, string>> = {
  start: 'EventStart',
  end: 'EventEnd',
  'error-end': 'EventError',
  break: 'EventBreak',
  continue: 'EventContinue',
  decision: 'Decision',
  loop: 'LoopedActivity',
};

export const FALLBACK_ICON = 'GenericFallback';

function activityOf(activity: string | undefined): Activity | undefined {
  return activity !== undefined && Object.hasOwn(ACTIVITIES, activity) ? ACTIVITIES[activity] : undefined;
}

/** "Commit object(s)"; empty for an activity the table does not know. */
export function activityCaption(activity: string | undefined): string {
  return activityOf(activity)?.caption ?? '';
}

/** The icon key of a step: its activity's for an action, the kind's own for events, decisions and loops. */
export function stepIcon(kind: string, activity: string | undefined): string | null {
  if (kind === 'action') return activityOf(activity)?.icon ?? FALLBACK_ICON;
  return Object.hasOwn(KIND_ICONS, kind) ? KIND_ICONS[kind] : null;
}

/** Every icon key the view can ask for. */
export function allIconKeys(): string[] {
  return [...new Set([...Object.values(ACTIVITIES).map((activity) => activity.icon), ...Object.values(KIND_ICONS), FALLBACK_ICON])];
}
