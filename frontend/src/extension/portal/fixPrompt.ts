// The prompt that "Copy Fix Prompt for AI" puts on the clipboard: the facts of one feedback item
// and how an AI coding assistant should go about it, with commands it can run as written.
import { present, priorityText, screenshotFile, type FeedbackItem } from '../../common/feedbackItem';

/** A value in double quotes, safe in a POSIX shell and in PowerShell's double-quoted strings. */
export function quoted(value: string): string {
  return `"${value.replace(/["\\$`]/g, '\\$&')}"`;
}

/**
 * @param project the project's .mpr path
 * @param qap the helper program's path
 */
export function fixPrompt(project: string, qap: string, item: FeedbackItem): string {
  const reference = String(present(item.displayId) ? item.displayId : item.uuid ?? '');
  const facts: string[] = [`Subject: ${present(item.subject) ? item.subject : present(item.summary) ? item.summary : '(none)'}`];
  if (present(item.description)) {
    const description = String(item.description).trim();
    facts.push(`Description:\n${description.split(/\r?\n/).map((line) => `  ${line}`).join('\n')}`);
  }
  if (present(item.issueType)) facts.push(`Type: ${item.issueType}`);
  const priority = priorityText(item);
  if (priority !== '') facts.push(`Priority: ${priority}`);
  if (present(item.page)) {
    facts.push(`Sent from the page ${item.page}${item.pageFound === false ? ' (not found in this project; it may be renamed)' : ''}`);
  } else if (present(item.pageName)) {
    facts.push(`Sent from ${item.pageName}`);
  }
  if (present(item.activeUserRoles)) facts.push(`User roles of the sender: ${item.activeUserRoles}`);
  if (present(item.environmentURL)) facts.push(`Environment: ${item.environmentURL}`);
  const browser = [item.browser, item.screenSize].filter(present);
  if (browser.length > 0) facts.push(`Browser: ${browser.join(', ')}`);
  const screenshot = screenshotFile(item);
  if (screenshot) facts.push(`Screenshot: ${screenshot} (look at it)`);
  const attachments = (item.files ?? []).filter((file) => file !== screenshot);
  if (attachments.length > 0) facts.push(`Attachments: ${attachments.join(', ')}`);

  // The page name comes from whoever sent the feedback, so it is quoted wherever it goes into a
  // command line that the assistant may run.
  const firstStep = present(item.page)
    ? `- Read the page first: ${quoted(qap)} page ${quoted(String(item.page))} -p ${quoted(project)}, and what it uses: korvane context -p ${quoted(project)} ${quoted(String(item.page))}`
    : `- Find the page or flow it is about with korvane search -p ${quoted(project)} <words>.`;

  return [
    `A user of the Mendix app in ${project} sent this feedback (item ${reference} in the Mendix Portal).`,
    'Find out what it means for the model, and fix it if it asks for a change.',
    '',
    ...facts,
    '',
    'How to go about it:',
    firstStep,
    '- Make the change with korvane. `korvane syntax <topic>` shows the statements; check a script with `korvane check -p <project> <script.mdl>` before you run it with `korvane exec`.',
    '- If the feedback is unclear, is not about the app, or needs a decision, change nothing and say why.',
    `- Do not change the status of the item; the developer does that, for example: ${quoted(qap)} feedback ${reference} --set-status Closed -p ${quoted(project)}`,
    '',
    'Studio Pro must not have the project open while you change it. Finish with a short summary of what you changed.',
  ].join('\n');
}
