// The extension's package manifest: one constant record. Commands, menus, header buttons, key
// bindings, views, welcome texts and settings are all read from here.
import { KORVANE_INSTALL_URL, PORTAL_TOKEN_URL } from '../../extension/links';

export interface ManifestCommand {
  readonly command: string;
  readonly title: string;
  readonly category: string;
  /** "$(" + codicon name + ")" */
  readonly icon?: string;
}

export interface ManifestMenuEntry {
  readonly command: string;
  readonly when?: string;
  /** group name, "@" and an order number */
  readonly group?: string;
}

export interface ManifestKeybinding {
  readonly command: string;
  readonly key: string;
  readonly mac?: string;
  readonly when?: string;
}

export interface ManifestSetting {
  readonly type: 'string' | 'boolean';
  readonly default: string | boolean;
  readonly enum?: readonly string[];
  readonly enumDescriptions?: readonly string[];
  readonly description?: string;
  readonly markdownDescription?: string;
  readonly scope?: 'machine';
}

export interface ManifestViewContainer {
  readonly id: string;
  readonly title: string;
  readonly icon: string;
}

export interface ManifestView {
  readonly id: string;
  readonly name: string;
  readonly icon: string;
}

export interface ManifestViewWelcome {
  readonly view: string;
  readonly when?: string;
  /** lines separated by "\n" */
  readonly contents: string;
}

export interface Manifest {
  readonly name: string;
  readonly displayName: string;
  readonly description: string;
  readonly version: string;
  readonly publisher: string;
  readonly contributes: {
    readonly commands: readonly ManifestCommand[];
    readonly viewsContainers: { readonly activitybar: readonly ManifestViewContainer[] };
    readonly views: Readonly<Record<string, readonly ManifestView[]>>;
    readonly viewsWelcome: readonly ManifestViewWelcome[];
    readonly keybindings: readonly ManifestKeybinding[];
    readonly menus: Readonly<Record<string, readonly ManifestMenuEntry[]>>;
    readonly configuration: {
      readonly title: string;
      readonly properties: Readonly<Record<string, ManifestSetting>>;
    };
  };
}

// The addresses belong to the extension, which opens them too.
export { KORVANE_INSTALL_URL, PORTAL_TOKEN_URL };

const command = (id: string, title: string, icon?: string): ManifestCommand =>
  icon ? { command: id, title, category: 'QAP', icon: `$(${icon})` } : { command: id, title, category: 'QAP' };

const hiddenFromPalette = (id: string, when = 'false'): ManifestMenuEntry => ({ command: id, when });

const DOMAIN_MODEL = "webviewId == 'qap.domainModel'";
const BOXES = "(webviewSection == 'entity' || webviewSection == 'enumeration' || webviewSection == 'flowBox')";
const MPR = 'resourceExtname == .mpr';
const DIAGRAMS = "webviewId == 'qap.domainModel' || webviewId == 'qap.flow' || webviewId == 'qap.page'";

function deepFreeze<T>(value: T): T {
  if (value && typeof value === 'object') {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

export const manifest: Manifest = deepFreeze({
  name: 'ovren-korvane-companion',
  displayName: 'Korvane Companion',
  description:
    'App explorer, interactive domain model and microflow diagrams, page structure, app and module security, and the board, epics and feedback of the Mendix Portal for Mendix projects',
  version: '0.7.2',
  publisher: 'Ovren',
  contributes: {
    commands: [
      command('qap.openDomainModel', 'Open Domain Model', 'type-hierarchy'),
      command('qap.openMicroflow', 'Open Microflow', 'server-process'),
      command('qap.openPage', 'Open Page, Layout, Snippet or Building Block', 'browser'),
      command('qap.openDocument', 'Open Document', 'file-code'),
      command('qap.openSecurity', 'Open Security', 'shield'),
      command('qap.openAppSecurity', 'Open App Security', 'shield'),
      command('qap.searchExplorer', 'Search App Explorer', 'search'),
      command('qap.refreshExplorer', 'Refresh App Explorer', 'refresh'),
      command('qap.login', 'Log In to Mendix Portal', 'sign-in'),
      command('qap.logout', 'Log Out of Mendix Portal', 'sign-out'),
      command('qap.openBoard', 'Open Board', 'project'),
      command('qap.openEpics', 'Open Epics', 'milestone'),
      command('qap.openFeedback', 'Open Feedback', 'feedback'),
      command('qap.verifyPlan', 'Show Plans', 'checklist'),
      command('qap.runApp', 'Run App', 'play'),
      command('qap.stopApp', 'Stop App', 'debug-stop'),
      command('qap.restartApp', 'Restart App', 'debug-restart'),
      command('qap.openApp', 'Open App in the Browser', 'link-external'),
      command('qap.appMenu', 'App: Run, Stop, Open…', 'server-process'),
      command('qap.localUrl', 'Give the App a Local URL (Caddy)', 'globe'),
      command('qap.openAsDemoUser', 'Open App as Demo User', 'account'),
      command('qap.refreshPortal', 'Refresh Mendix Portal', 'refresh'),
      command('qap.copyFeedbackPrompt', 'Copy Fix Prompt for AI', 'sparkle'),
      command('qap.menu.details', 'Show Details'),
      command('qap.menu.focus', 'Show Only This and Its Links'),
      command('qap.menu.unfocus', 'Show Everything'),
      command('qap.menu.module', 'Show Only This Module'),
      command('qap.menu.openFlow', 'Open Flow'),
      command('qap.menu.openCalled', 'Open Called Flow'),
      command('qap.menu.openEntity', 'Open Entity in Domain Model'),
      command('qap.menu.openTarget', 'Open What It Opens'),
      command('qap.menu.openSecurity', 'Open Security of This Module'),
      command('qap.menu.annotate', 'Add Annotation…'),
      command('qap.menu.showPlan', 'Show Plan'),
      command('qap.menu.copyName', 'Copy Name'),
      command('qap.menu.copyRef', 'Copy Reference'),
      command('qap.exportDiagram', 'Export Diagram…', 'export'),
      command('qap.copyDiagramImage', 'Copy Diagram as Image', 'copy'),
    ],
    viewsContainers: {
      activitybar: [{ id: 'qap', title: 'QAP', icon: 'media/qap.svg' }],
    },
    views: {
      qap: [
        { id: 'qap.explorer', name: 'App Explorer', icon: 'media/qap.svg' },
        { id: 'qap.portal', name: 'Mendix Portal', icon: 'media/qap.svg' },
      ],
    },
    viewsWelcome: [
      {
        view: 'qap.explorer',
        contents:
          'No Mendix project (.mpr) found. Open the folder of a Mendix project to see its modules.\n' +
          '[Open Folder](command:vscode.openFolder)',
      },
      {
        view: 'qap.portal',
        when: '!qap.loggedIn',
        contents:
          'Log in to the Mendix Portal to see the stories, sprints, epics and feedback of your app. qap keeps your personal access token in the password store of this computer.\n' +
          '[Log In](command:qap.login)\n' +
          `Make the token in the Mendix Portal under [User Settings > Personal Access Tokens](${PORTAL_TOKEN_URL}), with the scopes mx:epics:read, mx:epics:write, mx:feedback:read and mx:feedback:write.`,
      },
      {
        view: 'qap.portal',
        when: 'qap.loggedIn',
        contents:
          'No Mendix project (.mpr) found. Open the folder of a Mendix project whose Git remote is Team Server, so qap can tell which app it is.\n' +
          '[Open Folder](command:vscode.openFolder)',
      },
    ],
    keybindings: [{ command: 'qap.searchExplorer', key: 'ctrl+t', mac: 'cmd+t', when: 'qap.hasProject' }],
    menus: {
      commandPalette: [
        hiddenFromPalette('qap.openDocument'),
        hiddenFromPalette('qap.copyFeedbackPrompt'),
        hiddenFromPalette('qap.localUrl', 'qap.caddyInstalled'),
        hiddenFromPalette('qap.menu.details'),
        hiddenFromPalette('qap.menu.focus'),
        hiddenFromPalette('qap.menu.unfocus'),
        hiddenFromPalette('qap.menu.module'),
        hiddenFromPalette('qap.menu.openFlow'),
        hiddenFromPalette('qap.menu.openCalled'),
        hiddenFromPalette('qap.menu.openEntity'),
        hiddenFromPalette('qap.menu.openTarget'),
        hiddenFromPalette('qap.menu.openSecurity'),
        hiddenFromPalette('qap.menu.annotate'),
        hiddenFromPalette('qap.menu.showPlan'),
        hiddenFromPalette('qap.menu.copyName'),
        hiddenFromPalette('qap.menu.copyRef'),
        hiddenFromPalette('qap.exportDiagram', 'qap.diagramActive'),
        hiddenFromPalette('qap.copyDiagramImage', 'qap.diagramActive'),
      ],
      'view/title': [
        { command: 'qap.searchExplorer', when: 'view == qap.explorer', group: 'navigation@0' },
        { command: 'qap.refreshExplorer', when: 'view == qap.explorer', group: 'navigation' },
        { command: 'qap.verifyPlan', when: 'view == qap.explorer', group: 'navigation@1' },
        { command: 'qap.appMenu', when: 'view == qap.explorer', group: 'navigation@2' },
        { command: 'qap.openBoard', when: 'view == qap.portal && qap.loggedIn', group: 'navigation@1' },
        { command: 'qap.openFeedback', when: 'view == qap.portal && qap.loggedIn', group: 'navigation@2' },
        { command: 'qap.refreshPortal', when: 'view == qap.portal', group: 'navigation@3' },
        { command: 'qap.login', when: 'view == qap.portal && !qap.loggedIn', group: 'navigation@4' },
        { command: 'qap.openEpics', when: 'view == qap.portal && qap.loggedIn', group: 'portal@1' },
        { command: 'qap.login', when: 'view == qap.portal && qap.loggedIn', group: 'account@1' },
        { command: 'qap.logout', when: 'view == qap.portal && qap.loggedIn', group: 'account@2' },
      ],
      'view/item/context': [
        { command: 'qap.copyFeedbackPrompt', when: 'view == qap.portal && viewItem == qap.feedback', group: 'inline@1' },
        { command: 'qap.copyFeedbackPrompt', when: 'view == qap.portal && viewItem == qap.feedback', group: 'feedback@1' },
      ],
      'webview/context': [
        { command: 'qap.menu.openFlow', group: '1_open@1', when: `${DOMAIN_MODEL} && (webviewSection == 'flowBox')` },
        {
          command: 'qap.menu.details',
          group: '1_open@2',
          when: `${DOMAIN_MODEL} && (webviewSection == 'entity' || webviewSection == 'enumeration' || webviewSection == 'flowBox' || webviewSection == 'association')`,
        },
        { command: 'qap.menu.focus', group: '1_open@3', when: `${DOMAIN_MODEL} && ${BOXES} && !qapFocused` },
        { command: 'qap.menu.unfocus', group: '1_open@3', when: `${DOMAIN_MODEL} && ${BOXES} && qapFocused` },
        { command: 'qap.menu.module', group: '1_open@4', when: `${DOMAIN_MODEL} && (webviewSection == 'module')` },
        {
          command: 'qap.menu.openSecurity',
          group: '1_open@5',
          when: `${DOMAIN_MODEL} && (webviewSection == 'entity' || webviewSection == 'module')`,
        },
        { command: 'qap.menu.openCalled', group: '1_open@1', when: "webviewId == 'qap.flow' && (webviewSection == 'step') && qapCalls" },
        { command: 'qap.menu.openEntity', group: '1_open@2', when: "webviewId == 'qap.flow' && (webviewSection == 'step') && qapEntity" },
        { command: 'qap.menu.openTarget', group: '1_open@1', when: "webviewId == 'qap.page' && (webviewSection == 'widget')" },
        { command: 'qap.menu.annotate', group: '2_qap@1', when: 'qapRef' },
        { command: 'qap.menu.showPlan', group: '2_qap@2', when: 'qapRef && qapPlanned' },
        { command: 'qap.menu.copyName', group: '3_copy@1', when: 'qapName' },
        { command: 'qap.menu.copyRef', group: '3_copy@2', when: 'qapRef' },
        { command: 'qap.exportDiagram', group: '4_export@1', when: DIAGRAMS },
        { command: 'qap.copyDiagramImage', group: '4_export@2', when: DIAGRAMS },
      ],
      // For a file explorer that this workbench does not have: never shown.
      'explorer/context': [
        { command: 'qap.openDomainModel', when: MPR, group: 'navigation@1' },
        { command: 'qap.openMicroflow', when: MPR, group: 'navigation@2' },
        { command: 'qap.openPage', when: MPR, group: 'navigation@3' },
        { command: 'qap.verifyPlan', when: MPR, group: 'navigation@4' },
        { command: 'qap.runApp', when: MPR, group: 'qapRun@1' },
        { command: 'qap.stopApp', when: MPR, group: 'qapRun@2' },
        { command: 'qap.openApp', when: MPR, group: 'qapRun@3' },
        { command: 'qap.localUrl', when: `${MPR} && qap.caddyInstalled`, group: 'qapRun@4' },
      ],
    },
    configuration: {
      title: 'Korvane Companion',
      properties: {
        'qap.path': {
          type: 'string',
          default: '',
          scope: 'machine',
          markdownDescription: 'Path to the `qap` program. Leave empty to use the one that comes with the extension.',
        },
        'qap.korvanePath': {
          type: 'string',
          default: '',
          scope: 'machine',
          markdownDescription: `Path to the \`korvane\` program. Leave empty to use the one on the PATH. [How to install korvane](${KORVANE_INSTALL_URL})`,
        },
        'qap.refreshOnSave': {
          type: 'boolean',
          default: true,
          description: 'Refresh the diagrams and the App Explorer when the Mendix project is saved.',
        },
        'qap.caddyPath': {
          type: 'string',
          default: '',
          scope: 'machine',
          markdownDescription:
            "Path to the `caddy` program, for a local https URL per app. Leave empty to use the one on the PATH or from WinGet. Without Caddy, the local URL options don't show.",
        },
        'qap.caddyfile': {
          type: 'string',
          default: '',
          scope: 'machine',
          markdownDescription:
            'The Caddyfile that Caddy runs with. Leave empty for `~/.config/caddy/Caddyfile`. QAP adds one `import` line to it and writes one file per app into the `sites` folder next to it.',
        },
        'qap.flowLayout': {
          type: 'string',
          default: 'auto',
          enum: ['auto', 'studio-pro'],
          enumDescriptions: [
            'Lay flows out to read them from left to right, with the values of each step if you like.',
            'Show flows as Studio Pro does: where the steps are in Studio Pro, with its shapes, and captions only.',
          ],
          markdownDescription:
            'How a microflow or nanoflow view starts. The **Auto** and **Studio Pro** buttons in the view switch between the two. A flow without a stored layout is always shown as **Auto**.',
        },
        'qap.localDomain': {
          type: 'string',
          default: 'test',
          scope: 'machine',
          markdownDescription:
            'The ending of the local URL that **Local URL…** suggests: the ending `test` gives the app\'s name, a dot and `test`. Names ending in `localhost` work without a line in the hosts file; for any other ending QAP adds that line, which Windows asks administrator permission for.',
        },
      },
    },
  },
});
