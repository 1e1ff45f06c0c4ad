// Archiving from the plans view: the question for a complete plan and for one with items to do,
// --force only for the latter, the failure, and the archived plan selected after the read.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { showPlans } from '../../src/extension/portalPanels/plansPanel';
import type { Outcome } from './fakeRuntime';
import { answerBy, argsOf, failure, flush, json, notificationTexts, PROJECT, usePanelHarness, viewOf } from './panelHarness';

const harness = usePanelHarness();

const plan = (story: string, complete: boolean) => ({ story, title: story, complete });
const dialog = () => harness().page.document.querySelector<HTMLElement>('#overlay .dialog');
const dialogText = () => [dialog()?.querySelector('.dialog-message')?.textContent, dialog()?.querySelector('.dialog-detail')?.textContent];
const button = (text: string) => [...harness().page.document.querySelectorAll<HTMLButtonElement>('.dialog-buttons button')].find((each) => each.textContent === text);
const archiveRuns = () => harness().rt.runs.map(argsOf).filter((args) => args[1] === 'archive').map((args) => args.join(' '));

/** The plans S-1 (complete) and S-2; after archiving, S-1 is among the archived ones. */
async function plansView(archiveOutcome: Outcome = json({ archived: true })) {
  let archivedNow = false;
  answerBy(harness().rt, {
    'plan list --check': () => json({ plans: archivedNow ? [plan('S-2', false)] : [plan('S-1', true), plan('S-2', false)] }),
    'plan list --archived': () => json({ plans: archivedNow ? [plan('S-1', true)] : [] }),
    'plan archive': () => {
      archivedNow = 'stdout' in archiveOutcome;
      return archiveOutcome;
    },
  });
  const panel = showPlans(harness().context, PROJECT);
  const view = viewOf(panel);
  await view.send({ type: 'ready' });
  return { panel, view };
}

describe('archiving a plan', () => {
  test('a complete plan: "Archive", without --force; then it is selected among the archived plans', async () => {
    const { view } = await plansView();
    const archiving = view.send({ type: 'archive', story: 'S-1' });
    await flush();
    assert.deepEqual(dialogText(), ['Archive the plan of S-1?', 'The plan moves to .qap/plans/archive as it is. Commit it with the model.']);
    button('Archive')!.click();
    await archiving;
    await flush();
    assert.deepEqual(archiveRuns(), ['plan archive S-1 -f json']);
    assert.deepEqual(view.of('plans').at(-1)!.selected, { story: 'S-1', archived: true });
  });

  test('a plan with items to do: "Archive anyway" archives with --force; anything else changes nothing', async () => {
    const { view } = await plansView();
    let archiving = view.send({ type: 'archive', story: 'S-2' });
    await flush();
    assert.deepEqual(dialogText(), ['Archive the plan of S-2?', 'Not every item is done, so qap would refuse. Archive it anyway, with --force?']);
    assert.equal(button('Archive'), undefined);
    button('Cancel')!.click();
    await archiving;
    assert.deepEqual(archiveRuns(), []);
    assert.equal(view.of('plans').length, 1);

    archiving = view.send({ type: 'archive', story: 'S-2' });
    await flush();
    button('Archive anyway')!.click();
    await archiving;
    await flush();
    assert.deepEqual(archiveRuns(), ['plan archive S-2 -f json --force']);
  });

  test('a plan the last check did not see counts as not complete; a refusal is an error and nothing changes', async () => {
    const { view } = await plansView(failure('S-404 has no plan'));
    const archiving = view.send({ type: 'archive', story: 'S-404' });
    await flush();
    button('Archive anyway')!.click();
    await archiving;
    await flush();
    assert.deepEqual(archiveRuns(), ['plan archive S-404 -f json --force']);
    assert.deepEqual(notificationTexts(harness().page, 'error'), ['Could not archive S-404: S-404 has no plan']);
    assert.equal(view.of('plans').length, 1, 'no read after a failure');
  });
});
