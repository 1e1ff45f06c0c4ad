// Every qap query the application makes, one function each, so that trees, panels and commands
// never build a command line themselves. Arguments come before the project options that the
// runner appends. Secrets (demo-user passwords, the Portal token) go on standard input only.
import { levelOf, type StoryLevelName } from './portal/levels';
import { queryQap, runQap, type RunContext } from './qapRunner';

export type Answer = Record<string, unknown>;

function member<T = unknown>(answer: Answer, name: string): T {
  return answer[name] as T;
}

function first<T = unknown>(answer: Answer, name: string): T | undefined {
  const list = answer[name];
  return Array.isArray(list) ? (list[0] as T) : undefined;
}

/** The context without its project, for the commands that must not name one. */
function withoutProject(context: RunContext): RunContext {
  return { qap: context.qap, korvane: context.korvane };
}

/** qap reads a leading "-" as an option; one space in front keeps free text a value. */
function freeText(text: string): string {
  return text.startsWith('-') ? ` ${text}` : text;
}

// --- Model -------------------------------------------------------------------------------------

// The domain model view gets both answers as they are: their texts cross to it unchanged.
export const domainModel = (context: RunContext) => queryQap(context, ['dm', '-f', 'json'], '', { keepText: true });

export const entityUsage = (context: RunContext) => queryQap(context, ['usage'], '', { keepText: true });

export const projectTree = (context: RunContext) => queryQap(context, ['tree']);

export const flowList = async (context: RunContext) => member<unknown[]>(await queryQap(context, ['mf', '--list', '-f', 'json']), 'flows');

export const flow = async (context: RunContext, qualifiedName: string) =>
  first<Answer>(await queryQap(context, ['mf', qualifiedName, '-f', 'json']), 'flows');

export const pageList = async (context: RunContext) => member<unknown[]>(await queryQap(context, ['page', '--list']), 'pages');

/** A page, layout, snippet or building block; `kind` is "page", "layout", "snippet" or "buildingblock". */
export const page = async (context: RunContext, qualifiedName: string, kind: string) =>
  first<Answer>(await queryQap(context, ['page', qualifiedName, '--type', kind]), 'pages');

export const modelDocument = async (context: RunContext, qualifiedName: string, documentType: string) =>
  member<Answer>(await queryQap(context, ['doc', qualifiedName, '--type', documentType]), 'document');

// --- Security and demo users -------------------------------------------------------------------

export const moduleSecurity = (context: RunContext) => queryQap(context, ['security']);

export const setDocumentAccess = async (context: RunContext, grant: boolean, documentName: string, moduleRole: string) =>
  member<Answer>(await queryQap(context, ['security', grant ? '--grant' : '--revoke', documentName, moduleRole]), 'document');

export async function setEntityAccess(
  context: RunContext,
  grant: boolean,
  entity: string,
  moduleRoles: readonly string[],
  right: string,
  xpath?: string,
): Promise<Answer> {
  const args = ['security', grant ? '--grant-entity' : '--revoke-entity', entity, moduleRoles.join(','), right];
  if (grant && xpath) args.push('--where', xpath);
  return member<Answer>(await queryQap(context, args), 'entity');
}

export const appSecurity = (context: RunContext) => queryQap(context, ['app-security']);

export async function setAppSecurity(context: RunContext, setting: string, value: string): Promise<void> {
  await queryQap(context, ['app-security', '--set', setting, value]);
}

export async function setModuleRoleOfUserRole(context: RunContext, grant: boolean, userRole: string, moduleRole: string): Promise<void> {
  await queryQap(context, ['app-security', grant ? '--grant-role' : '--revoke-role', userRole, moduleRole]);
}

export async function addDemoUser(context: RunContext, name: string, userRoles: readonly string[], password: string): Promise<void> {
  await queryQap(context, ['demo-users', '--add', name, '--roles', userRoles.join(',')], `${password}\n`);
}

export async function changeDemoUserRoles(context: RunContext, name: string, userRoles: readonly string[]): Promise<void> {
  await queryQap(context, ['demo-users', '--change', name, '--roles', userRoles.join(',')]);
}

export async function changeDemoUserPassword(context: RunContext, name: string, password: string): Promise<void> {
  await queryQap(context, ['demo-users', '--password', name], `${password}\n`);
}

export async function deleteDemoUser(context: RunContext, name: string): Promise<void> {
  await queryQap(context, ['demo-users', '--drop', name]);
}

// --- Plans and annotations ---------------------------------------------------------------------

export const plans = async (context: RunContext) => member<unknown[]>(await queryQap(context, ['plan', 'list', '-f', 'json']), 'plans');

export const archivedPlans = async (context: RunContext) =>
  member<unknown[]>(await queryQap(context, ['plan', 'list', '--archived', '-f', 'json']), 'plans');

export const checkedPlans = async (context: RunContext) =>
  member<unknown[]>(await queryQap(context, ['plan', 'list', '--check', '-f', 'json']), 'plans');

export async function archivePlan(context: RunContext, story: string, force = false): Promise<void> {
  await queryQap(context, ['plan', 'archive', story, '-f', 'json', ...(force ? ['--force'] : [])]);
}

export const annotations = async (context: RunContext) =>
  member<unknown[]>(await queryQap(context, ['annotation', 'list', '--no-resolve', '-f', 'json']), 'annotations');

export interface NewAnnotation {
  /** The reference in its text form. */
  readonly ref: string;
  readonly text: string;
  readonly story?: string;
  readonly tag?: string;
}

export async function addAnnotation(context: RunContext, annotation: NewAnnotation): Promise<{ id: unknown; file: unknown }> {
  const args = ['annotation', 'add', freeText(annotation.ref), freeText(annotation.text)];
  if (annotation.story) args.push('--story', annotation.story);
  if (annotation.tag) args.push('--tag', annotation.tag);
  args.push('-f', 'json');
  const answer = await queryQap(context, args);
  return { id: (answer.annotation as { id?: unknown } | undefined)?.id, file: answer.file };
}

// --- Portal account ----------------------------------------------------------------------------

export interface LoginStatus {
  /** "store", "variable", or empty when there is no token. */
  readonly token?: string;
  readonly store?: string;
  readonly variable?: string;
}

export async function loginStatus(context: RunContext): Promise<LoginStatus> {
  const answer = await queryQap(withoutProject(context), ['login', '--status']);
  return { token: answer.token as string | undefined, store: answer.store as string | undefined, variable: answer.variable as string | undefined };
}

/** Runs with the first project, if any, so qap can check the token against that app. */
export async function logIn(context: RunContext, token: string): Promise<string> {
  return (await runQap(context, ['login'], `${token}\n`)).trim();
}

export async function logOut(context: RunContext): Promise<string> {
  return (await runQap(withoutProject(context), ['logout'])).trim();
}

// --- Stories and epics -------------------------------------------------------------------------

export const allStories = (context: RunContext) => queryQap(context, ['story', '--all']);

export const storyStatuses = async (context: RunContext) => member<unknown[]>(await queryQap(context, ['story', '--statuses']), 'statuses');

export const story = (context: RunContext, storyId: string) => queryQap(context, ['story', storyId]);

/** The fields of a story to change; a field that is left out stays as it is. */
export interface StoryChange {
  readonly status?: string;
  readonly title?: string;
  readonly description?: string;
  readonly points?: number;
  readonly type?: string;
  readonly level?: StoryLevelName;
  /** Titles of tasks to add, in order. */
  readonly tasks?: readonly string[];
}

export function storyFlags(change: StoryChange): string[] {
  const flags: string[] = [];
  if (change.status !== undefined) flags.push('--set-status', change.status);
  if (change.title !== undefined) flags.push('--set-title', change.title);
  if (change.description !== undefined) flags.push('--set-description', change.description);
  if (change.points !== undefined) flags.push('--set-points', String(change.points));
  if (change.type !== undefined) flags.push('--set-type', change.type.toLowerCase());
  const level = change.level !== undefined ? levelOf(change.level) : undefined;
  if (level) flags.push('--set-level', level.flag);
  for (const task of change.tasks ?? []) flags.push('--add-task', task);
  return flags;
}

/** The story after a change or creation, with its tasks, which the board shows as the story's detail. */
export interface StoryAnswer {
  readonly story: unknown;
  readonly tasks: unknown;
  readonly message: unknown;
}

const storyAnswer = (answer: Answer): StoryAnswer => ({ story: answer.story, tasks: answer.tasks, message: answer.message });

export const changeStory = async (context: RunContext, storyId: string, change: StoryChange) =>
  storyAnswer(await queryQap(context, ['story', storyId, ...storyFlags(change)]));

export const createStory = async (context: RunContext, title: string, change: StoryChange = {}) =>
  storyAnswer(await queryQap(context, ['story', '--create', title, ...storyFlags(change)]));

export const epics = async (context: RunContext) => member<unknown[]>(await queryQap(context, ['epic']), 'epics');

export interface EpicAnswer {
  readonly epics: unknown;
  readonly message: unknown;
}

const epicAnswer = (answer: Answer): EpicAnswer => ({ epics: answer.epics, message: answer.message });

export async function createEpic(context: RunContext, name: string, objective = ''): Promise<EpicAnswer> {
  const args = ['epic', '--create', name];
  if (objective !== '') args.push('--set-objective', objective);
  return epicAnswer(await queryQap(context, args));
}

export async function changeEpic(context: RunContext, epicId: string, change: { name?: string; objective?: string }): Promise<EpicAnswer> {
  const args = ['epic', epicId];
  if (change.name !== undefined) args.push('--set-name', change.name);
  if (change.objective !== undefined) args.push('--set-objective', change.objective);
  return epicAnswer(await queryQap(context, args));
}

export const deleteEpic = async (context: RunContext, epicId: string) => epicAnswer(await queryQap(context, ['epic', epicId, '--delete']));

// --- Feedback ----------------------------------------------------------------------------------

/** The app and its feedback items; closed ones only when asked for. */
export const feedback = (context: RunContext, includeClosed = false) => queryQap(context, ['feedback', ...(includeClosed ? ['--all'] : [])]);

/** One item, with its files fetched into `folder`. */
export const feedbackItem = async (context: RunContext, itemId: string, folder: string) =>
  member<Answer>(await queryQap(context, ['feedback', itemId, '--files', folder]), 'item');

export const setFeedbackStatus = async (context: RunContext, itemId: string, status: string) => {
  const answer = await queryQap(context, ['feedback', itemId, '--set-status', status]);
  return { item: answer.item, message: answer.message };
};
