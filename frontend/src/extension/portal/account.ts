// The Mendix Portal account: the login status check, logging in with a personal access token
// (which qap keeps in the computer's password store) and logging out.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { PORTAL_TOKEN_URL } from '../links';
import { PROGRESS_AS_NOTIFICATION } from '../progress';
import { findProjects } from '../projects';
import { messageOf, MISSING_QAP } from '../qapRunner';
import { loginStatus as loginStatusQuery, logIn, logOut, type LoginStatus } from '../queries';
import { findQap } from '../runContext';
import { korvanePathSetting } from '../settings';
import { answerLines, loginMessage, tokenProblem, variableWarning } from './loginTexts';

export type { LoginStatus };

/** When the check itself fails, a token is assumed, so the Portal reads report what is wrong. */
export const ASSUMED_STATUS: LoginStatus = { token: 'store', store: 'the password store', variable: 'MENDIX_TOKEN' };

let status: LoginStatus | undefined;
let checked = false;
let pendingCheck: Promise<LoginStatus | undefined> | undefined;
const statusChanges = new vscode.EventEmitter<LoginStatus | undefined>();

/** Fired with the status after every check. */
export const onDidCheckLogin = statusChanges.event;

/** The last status, or none before the first check (and without a helper program). */
export function loginStatus(): LoginStatus | undefined {
  return status;
}

/** The last status; before any check has ended, the one being made (or a new one). */
export function knownLoginStatus(context: vscode.ExtensionContext): Promise<LoginStatus | undefined> {
  if (checked) return Promise.resolve(status);
  return pendingCheck ?? checkLogin(context);
}

export function hasToken(value: LoginStatus | undefined): boolean {
  return typeof value?.token === 'string' && value.token !== '';
}

async function readLoginStatus(context: vscode.ExtensionContext): Promise<LoginStatus | undefined> {
  const qap = findQap(context);
  if (!qap) return undefined;
  try {
    return await loginStatusQuery({ qap, korvane: '' });
  } catch {
    return ASSUMED_STATUS;
  }
}

export function checkLogin(context: vscode.ExtensionContext): Promise<LoginStatus | undefined> {
  const check = (async () => {
    const current = await readLoginStatus(context);
    status = current;
    checked = true;
    await vscode.commands.executeCommand('setContext', 'qap.loggedIn', hasToken(current));
    await vscode.commands.executeCommand('setContext', 'qap.tokenFromVariable', current?.token === 'variable');
    statusChanges.fire(current);
    return current;
  })();
  pendingCheck = check;
  const settled = () => {
    if (pendingCheck === check) pendingCheck = undefined;
  };
  check.then(settled, settled);
  return check;
}

/** Asks for a personal access token; none when the box is closed. */
export function askForToken(): Promise<string | undefined> {
  return new Promise((resolve) => {
    const box = vscode.window.createInputBox();
    box.title = 'Log in to the Mendix Portal';
    box.prompt = 'Paste a personal access token with the scopes mx:epics:read, mx:epics:write, mx:feedback:read, mx:feedback:write.';
    box.placeholder = 'Personal access token';
    box.password = true;
    box.ignoreFocusOut = true;
    box.buttons = [{ iconPath: new vscode.ThemeIcon('link-external'), tooltip: 'Make a token in the Mendix Portal (User Settings > Personal Access Tokens)' }];
    let answered = false;
    const answer = (token: string | undefined) => {
      if (answered) return;
      answered = true;
      resolve(token);
      box.dispose();
    };
    box.onDidTriggerButton(() => void vscode.env.openExternal(vscode.Uri.parse(PORTAL_TOKEN_URL)));
    box.onDidChangeValue((value) => {
      box.validationMessage = tokenProblem(value);
    });
    box.onDidAccept(() => {
      const token = box.value.trim();
      if (token !== '' && tokenProblem(token) === '') answer(token);
    });
    box.onDidHide(() => answer(undefined));
    box.show();
  });
}

function warnIfVariable(current: LoginStatus | undefined): void {
  if (current?.token === 'variable') void vscode.window.showWarningMessage(escapeIconMarks(variableWarning(current)));
}

export async function logInToPortal(context: vscode.ExtensionContext): Promise<void> {
  const qap = findQap(context);
  if (!qap) {
    void vscode.window.showErrorMessage(MISSING_QAP);
    return;
  }
  const token = await askForToken();
  if (!token) return;
  try {
    const project = (await findProjects()).main[0];
    const answer = await vscode.window.withProgress(
      { location: PROGRESS_AS_NOTIFICATION, title: 'Checking the token with the Mendix Portal…' },
      () => logIn({ qap, korvane: korvanePathSetting(), project: project?.fsPath }, token),
    );
    const current = await checkLogin(context);
    const { text, warn } = loginMessage(answer);
    if (warn) void vscode.window.showWarningMessage(escapeIconMarks(text));
    else void vscode.window.showInformationMessage(escapeIconMarks(text));
    warnIfVariable(current);
  } catch (failure) {
    void vscode.window.showErrorMessage(`Could not log in: ${escapeIconMarks(messageOf(failure))}`);
  }
}

export async function logOutOfPortal(context: vscode.ExtensionContext): Promise<void> {
  const qap = findQap(context);
  if (!qap) {
    void vscode.window.showErrorMessage(MISSING_QAP);
    return;
  }
  const choice = await vscode.window.showWarningMessage(
    'Log out of the Mendix Portal?',
    {
      modal: true,
      detail:
        'qap removes the personal access token from the password store of this computer. The token itself stays valid; revoke it in the Mendix Portal if you no longer need it.',
    },
    'Log Out',
  );
  if (choice !== 'Log Out') return;
  try {
    const answer = await logOut({ qap, korvane: '' });
    const current = await checkLogin(context);
    void vscode.window.showInformationMessage(escapeIconMarks(answerLines(answer).join(' ')));
    warnIfVariable(current);
  } catch (failure) {
    void vscode.window.showErrorMessage(`Could not log out: ${escapeIconMarks(messageOf(failure))}`);
  }
}

export function registerPortalAccount(context: vscode.ExtensionContext): void {
  context.subscriptions.push(
    vscode.commands.registerCommand('qap.login', () => logInToPortal(context)),
    vscode.commands.registerCommand('qap.logout', () => logOutOfPortal(context)),
    vscode.commands.registerCommand('qap.refreshPortal', () => checkLogin(context)),
  );
}
