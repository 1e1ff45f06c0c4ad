// One change of the app security: an entry of the panel's queue that tells the view it is being
// written, lets qap write it, and reads the app security again whether it worked or not, so that
// the view shows the project as it now is before it hears of a failure.
import { isErrorRecord, type RunContext } from '../qapRunner';
import { withProject } from '../runContext';
import type { EditablePanel } from './editMode';

export const EDIT_FIRST = 'Turn on Edit first.';

export interface AppEditablePanel extends EditablePanel {
  /** The last app security read, or undefined before the first. */
  readonly app: unknown;
}

/** A change's query; its answer is not needed, since the panel reads again. */
export type AppChange = (run: RunContext) => Promise<unknown>;

export function queueAppChange(panel: AppEditablePanel, change: AppChange): Promise<void> {
  return panel.changes.run(async () => {
    if (!panel.editing) {
      panel.post({ type: 'changeFailed', message: EDIT_FIRST });
      return;
    }
    panel.post({ type: 'changing' });
    const outcome = await withProject(panel.context, panel.project, change);
    await panel.refresh();
    if (isErrorRecord(outcome)) panel.post({ type: 'changeFailed', message: outcome.message });
  });
}
