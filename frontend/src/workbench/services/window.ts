// The `window` functions of the extension interface that the workbench's message and picker
// widgets serve. The interface module adds the tree and panel members beside these.
export { showInformationMessage, showWarningMessage, showErrorMessage, withProgress, ProgressLocation } from './messages';
export { showQuickPick, createQuickPick, QuickPickItemKind } from './quickPick';
export { showInputBox, createInputBox } from './inputBox';
export { createStatusBarItem } from './statusBarItem';
export { createOutputChannel } from './output';
export { setStatusBarMessage } from '../browser/statusBar';
