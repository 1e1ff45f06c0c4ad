// The texts of logging in and out that depend on what qap answered.
import type { LoginStatus } from '../queries';

/** The validation message of a token being typed: a token is one word. */
export function tokenProblem(value: string): string {
  return /\s/.test(value.trim()) ? 'A token is one word, without spaces.' : '';
}

/** The lines of an answer, without empty ones. */
export function answerLines(answer: string): string[] {
  return answer.split(/\r?\n/).filter((line) => line.trim() !== '');
}

/**
 * The message after logging in; a warning when a line about epics or feedback says anything but
 * that the token works.
 */
export function loginMessage(answer: string): { text: string; warn: boolean } {
  const lines = answerLines(answer);
  const warn = lines.some((line) =>
    ['Epics: ', 'Feedback: '].some((prefix) => line.startsWith(prefix) && !line.slice(prefix.length).startsWith('the token works')),
  );
  return { text: `Logged in to the Mendix Portal. ${lines.join(' ')}`, warn };
}

export function variableWarning(status: LoginStatus): string {
  return `${status.variable} is set in the environment of VS Code, and qap uses that token first. Remove it to use the token in ${status.store}.`;
}
