// A copy of the sample project whose texts come from the hostile corpus: modules, entities,
// attributes, associations, enumerations, flows and their steps, pages and their widgets,
// documents of every kind, module and user roles, demo users, folders, stories, epics, feedback,
// a plan and annotations. Each text is made for a tag of its field and corpus entry ("en17"), so a
// text seen or a script run names where it came from. The same corpus gives the same project.
import { cpSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { act, assoc, attr, decision, doc, el, end, entity, enumeration, flow, module, page, rule, start, step, w } from '../../sample/tools/model/helpers.mjs';
import { sampleProject } from './paths.mjs';

/** The file of the module that holds most of the hostile model (its name comes from the corpus). */
const MAIN_FILE = 'Hostile';

const DOCUMENT_KINDS = ['constant', 'javaaction', 'javascriptaction', 'jsonstructure', 'importmapping', 'exportmapping', 'scheduledevent', 'queue', 'publishedrestservice'];

// Names that qap looks elements up by: the module part ends at the first dot and an argument
// that starts with "-" is an option, so module names hold neither.
const moduleSafe = (text) => !text.includes('.') && !text.startsWith('-');
// Folders are written as paths with "/".
const folderSafe = (text) => !text.includes('/') && text.trim() !== '';

/**
 * Writes the hostile project into `folder` and gives what it holds: for each field, the texts it
 * was given (`texts[field]`), and the elements that the checks open.
 */
export function writeHostileProject(corpus, folder) {
  cpSync(sampleProject, folder, { recursive: true });
  const texts = {};
  const longTags = {};
  const record = (field, indices) => {
    const made = indices.map((index) => ({ index, tag: `${field}${index}` }));
    longTags[field] = made.filter(({ index }) => corpus[index].kind === 'long').map(({ tag }) => tag);
    return (texts[field] = made.map(({ index, tag }) => corpus[index].make(tag)));
  };
  /** Every entry of the corpus, made for the field's tag. */
  const all = (field) => record(field, corpus.map((_, index) => index));
  /** `count` entries that `fits` allows, taken round the corpus from `from`, and the long ones. */
  const some = (field, count, from, fits = () => true) => {
    const fitting = Array.from({ length: corpus.length }, (_, n) => (from + n) % corpus.length).filter((index) => fits(corpus[index].make(`${field}${index}`)));
    const taken = fitting.slice(0, count);
    const long = fitting.filter((index) => corpus[index].kind === 'long' && !taken.includes(index));
    return record(field, [...taken, ...long]);
  };
  /** The one entry at `index`, made for the field. */
  const one = (field, index) => record(field, [index])[0];
  /** The whole corpus made for the field, as one text. */
  const joined = (field, separator) => all(field).join(separator);

  // The main module: one entity per entry, each with an attribute and an association to the next.
  const mainModule = one('mm', 3);
  const q = (name) => `${mainModule}.${name}`;
  const entityNames = all('en');
  const attributeNames = all('at');
  const associationNames = all('as');
  const roleNames = some('ro', 12, 0);
  const roleDescriptions = roleNames.map((_, index) => some(`d${index}r`, 10, index * 10).join(' '));
  texts.rd = roleDescriptions;
  const rolesQualified = roleNames.map(q);
  const docText = joined('do', '\n');
  const xpath = joined('xp', ' ');
  const entities = entityNames.map((name, index) =>
    entity(name, ['persistent', 'non-persistent', 'view'][index % 3], [attr(attributeNames[index], 'String', index === 0 ? { doc: docText } : {})], {
      doc: index === 0 ? docText : '',
      rules: index < 4 ? [rule(rolesQualified.slice(index * 3, index * 3 + 3), 'crwd', { xpath: index === 0 ? xpath : '' })] : [],
    }),
  );
  const associations = associationNames.map((name, index) => assoc(name, q(entityNames[index]), q(entityNames[(index + 1) % entityNames.length])));
  const enumerationCaptions = all('ec');
  const enumerations = [
    enumeration('HostileValues', enumerationCaptions.map((caption, index) => [`Value${index}`, caption]), { doc: docText }),
  ];

  // Flows: one per entry in folders with hostile names, and one whose steps carry the corpus.
  const folders = some('fo', 6, 40, folderSafe);
  const flowNames = all('fl');
  const stepCaptions = all('st');
  const expressions = all('ex');
  const valueNames = all('vn');
  const values = all('vv');
  const flowSteps = [start()];
  const connections = [];
  let previous = 'start';
  const connectionLabels = all('cl');
  const labelled = (index) => index % 10 === 6 || corpus[index].kind === 'long';
  stepCaptions.forEach((caption, index) => {
    const id = `s${index}`;
    flowSteps.push(
      index % 10 === 5
        ? decision(id, caption, expressions[index])
        : act(id, 'change-variable', caption, { values: { [valueNames[index]]: values[index], Value: expressions[index] }, documentation: index === 0 ? docText : undefined }),
    );
    // Every tenth connection is labelled, and those whose label is long.
    connections.push([previous, id, labelled(index) ? { label: connectionLabels[index] } : {}]);
    previous = id;
  });
  flowSteps.push(end('end'));
  connections.push([previous, 'end']);
  const mainFlowName = one('mf', 119);
  const mainFlow = flow(mainFlowName, 'microflow', { doc: docText, params: [[entityNames[1], q(entityNames[1])]], roles: rolesQualified.slice(0, 2) }, flowSteps, connections, [
    { text: joined('no', ' '), attachedTo: ['s0'] },
  ]);
  const flows = [
    mainFlow,
    ...flowNames.map((name, index) =>
      flow(name, index % 2 ? 'nanoflow' : 'microflow', { folder: folders[index % folders.length], doc: index === 0 ? docText : '', roles: [rolesQualified[index % rolesQualified.length]] }, [start(), end('end')], [['start', 'end']]),
    ),
  ];

  // Pages: one per entry, and one whose widgets carry the corpus.
  const pageNames = all('pg');
  const widgetNames = all('wd');
  const captions = all('ca');
  const widgets = widgetNames.map((name, index) =>
    w(['actionbutton', 'statictext', 'textbox', 'container', 'dynamictext'][index % 5], name, { caption: captions[index], visible: expressions[index] }, []),
  );
  const mainPageName = one('mp', 118);
  const mainPage = page(mainPageName, 'page', {
    title: joined('ti', ' '),
    doc: docText,
    params: [[texts.en[2], q(texts.en[2])]],
    roles: rolesQualified.slice(0, 3),
    properties: Object.fromEntries(some('pn', 20, 60).map((name, index) => [name, texts.ca[index]])),
  }, [w('layoutgrid', 'grid', {}, [w('row', 'row', {}, [w('column', 'column', { desktopWidth: '12' }, widgets)])])]);
  const pages = [
    mainPage,
    ...pageNames.map((name, index) => page(name, 'page', { folder: folders[(index + 3) % folders.length], roles: [rolesQualified[index % rolesQualified.length]] }, [w('placeholder', 'Main')])),
  ];

  // Documents: one per entry across the nine kinds, the first of each kind with the corpus inside.
  const documentNames = all('dc');
  const richNames = some('dn', DOCUMENT_KINDS.length, 117);
  const propertyNames = all('dp');
  const propertyValues = all('dv');
  const mappingTexts = all('mt');
  const richDocument = (name, type) =>
    doc(name, type, {
      doc: docText,
      properties: Object.fromEntries(propertyNames.map((key, index) => [key, propertyValues[index]])),
      params: texts.dp.slice(0, 10).map((text, index) => ({ name: text, type: texts.dv[index] })),
      mapping: [el(mappingTexts[0], q(entityNames[0]), mappingTexts.slice(1).map((text) => el(text)))],
      resources:
        type === 'publishedrestservice'
          ? [{ name: texts.dv[3], operations: texts.mt.slice(0, 12).map((text, index) => ({ method: 'GET', url: texts.dv[index], microflow: q(flowNames[index]), notes: [text] })) }]
          : [],
      roles: rolesQualified.slice(0, 2),
      code: [{ title: texts.dp[5], text: joined('cd', '\n') }],
    });
  const documents = [
    ...richNames.map((name, index) => richDocument(name, DOCUMENT_KINDS[index])),
    ...documentNames.map((name, index) => doc(name, DOCUMENT_KINDS[index % DOCUMENT_KINDS.length], { folder: folders[index % folders.length] })),
  ];

  const hostileModule = module(mainModule, 'own', {
    source: joined('so', ' '),
    roles: roleNames.map((name, index) => [name, roleDescriptions[index]]),
    entities,
    associations,
    enumerations,
    flows,
    pages,
    documents,
    others: [{ name: texts.dc[10], type: 'workflow', folder: folders[0] }],
  });

  // More modules whose names are hostile, each with a role, an entity and a flow.
  const moduleNames = some('mo', 10, 0, moduleSafe);
  const extraModules = moduleNames.map((name, index) =>
    module(name, ['own', 'marketplace'][index % 2], {
      roles: [[`Role${index}`, '']],
      entities: [entity(`Thing${index}`, 'persistent', [attr('Name', 'String')], { rules: [rule([`${name}.Role${index}`], 'r')] })],
      flows: [flow(`Flow${index}`, 'microflow', { roles: [`${name}.Role${index}`] }, [start(), end('end')], [['start', 'end']])],
    }),
  );

  const modulesFolder = join(folder, 'mprcontents', 'modules');
  const appFile = join(folder, 'mprcontents', 'app.json');
  const app = JSON.parse(readFileSync(appFile, 'utf8'));
  const write = (file, value) => {
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, typeof value === 'string' ? value : `${JSON.stringify(value, null, 2)}\n`);
  };
  write(join(modulesFolder, `${MAIN_FILE}.json`), hostileModule);
  extraModules.forEach((data, index) => write(join(modulesFolder, `HostileModule${index}.json`), data));
  app.modules.splice(4, 0, MAIN_FILE, ...extraModules.map((_, index) => `HostileModule${index}`));

  // App security: user roles and demo users with hostile names.
  const userRoleNames = some('ur', 12, 20);
  const userRoleDescriptions = userRoleNames.map((_, index) => some(`d${index}u`, 10, index * 10).join(' '));
  texts.ud = userRoleDescriptions;
  for (const [index, name] of userRoleNames.entries()) {
    app.security.userRoles.push({
      name,
      description: userRoleDescriptions[index],
      manageAll: false,
      moduleRoles: [rolesQualified[index], `${moduleNames[index % moduleNames.length]}.Role${index % moduleNames.length}`],
    });
  }
  const demoUserNames = some('du', 12, 80);
  const demoUser = app.security.demoUsers[0];
  for (const [index, name] of demoUserNames.entries()) app.security.demoUsers.push({ name, userRoles: [userRoleNames[index]], password: demoUser.password });
  write(appFile, app);

  // The Portal: statuses, stories, tasks, epics and feedback.
  const portal = (name) => join(folder, 'portal', name);
  const portalApp = JSON.parse(readFileSync(portal('app.json'), 'utf8'));
  const statuses = some('ss', 2, 100);
  portalApp.statuses.push(...statuses);
  write(portal('app.json'), portalApp);
  const epicNames = all('ep');
  const objectives = all('ob');
  const epicsData = JSON.parse(readFileSync(portal('epics.json'), 'utf8'));
  epicNames.forEach((name, index) => epicsData.epics.push({ epicId: `E-${100 + index}`, name, objective: objectives[index] }));
  write(portal('epics.json'), epicsData);
  const storyTitles = all('sT');
  const storyDescriptions = all('sD');
  const taskTitles = all('tk');
  const storiesData = JSON.parse(readFileSync(portal('stories.json'), 'utf8'));
  const stories = storyTitles.map((title, index) => ({
    storyId: `S-${500 + index}`,
    title,
    status: index < statuses.length ? statuses[index] : ['To do', 'In progress', 'In review', 'Done'][index % 4],
    storyType: index % 3 ? 'Feature' : 'Bug',
    storyLevel: 'Active',
    storyPoints: index % 8,
    descriptionPlain: storyDescriptions[index],
    sortId: index,
    epicId: `E-${100 + index}`,
    url: corpus[index].kind === 'link' ? texts.sD[index] : `https://sprintr.home.mendix.com/link/story/S-${500 + index}`,
    tasks: index === 0 ? taskTitles.map((title, task) => ({ title, isDone: task % 2 === 0 })) : [],
  }));
  storiesData.stories.push(...stories);
  write(portal('stories.json'), storiesData);

  const subjects = all('fS');
  const feedbackTexts = all('fD');
  const senders = all('fN');
  const emails = all('fE');
  const feedbackData = JSON.parse(readFileSync(portal('feedback.json'), 'utf8'));
  const priorities = all('fp');
  const issueTypes = all('fi');
  const pagesSent = all('fq');
  const roleTexts = all('fr');
  const feedbackTags = all('ft');
  const items = subjects.map((subject, index) => ({
    uuid: `00000000-0000-4000-8000-${String(index).padStart(12, '0')}`,
    displayId: 600 + index,
    subject,
    description: feedbackTexts[index],
    status: 'Inbox',
    priority: index % 2 ? { label: priorities[index], value: 2 } : priorities[index],
    issueType: issueTypes[index],
    page: index % 3 ? q(pageNames[index]) : pagesSent[index],
    pageName: pagesSent[index],
    activeUserRoles: roleTexts[index],
    environmentURL: corpus[index].kind === 'link' ? feedbackTexts[index] : 'https://orderdesk-accp.mendixcloud.com',
    browser: emails[(index + 1) % emails.length],
    screenSize: '1920x1080',
    submitterDisplayName: senders[index],
    submitterEmail: emails[index],
    submissionDate: '2025-05-12T09:14:00Z',
    tags: [{ label: feedbackTags[index] }],
    files: [],
  }));
  feedbackData.items.push(...items);
  write(portal('feedback.json'), feedbackData);

  // A plan for the first hostile story and annotations on hostile elements.
  const planItems = all('pl');
  const story = stories[0].storyId;
  write(
    join(folder, '.qap', 'plans', `${story}.md`),
    [`# ${texts.pl[0]}`, `Related: ${stories[1].storyId}`, '', `## ${texts.pl[1]}`, ...planItems.map((text, index) => `- [${index % 2 ? 'x' : ' '}] ${text} [entity:${q(entityNames[index])}]`), ''].join('\n'),
  );
  all('er');
  const annotationTexts = all('an');
  const annotationTags = all('ag');
  write(join(folder, '.qap', 'annotations', 'hostile.json'), {
    annotations: annotationTexts.map((text, index) => ({
      id: `A${100 + index}`,
      target: index % 3 === 0 ? { kind: 'entity', name: q(entityNames[index]) } : index % 3 === 1 ? { kind: 'page', name: q(mainPageName) } : { kind: 'step', name: q(mainFlowName), step: `s${index}`, hint: stepCaptions[index] },
      text,
      tag: annotationTags[index],
      story,
      author: senders[index],
      created: '2025-05-15T10:05:00Z',
    })),
  });

  return {
    folder,
    longTags,
    mpr: join(folder, 'OrderDesk.mpr'),
    texts,
    moduleNames,
    mainModule,
    mainFlow: { qualifiedName: q(mainFlowName), name: mainFlowName, labels: connectionLabels.filter((_, index) => labelled(index)) },
    mainPage: { qualifiedName: q(mainPageName), name: mainPageName },
    richDocuments: DOCUMENT_KINDS.map((type, index) => ({ qualifiedName: q(richNames[index]), name: richNames[index], type })),
    story,
    docText,
  };
}
