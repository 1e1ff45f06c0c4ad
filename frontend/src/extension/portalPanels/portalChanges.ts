// The requests of the feedback and plans views beyond reading: opening an item, changing
// feedback, opening files and addresses, copying the fix prompt and archiving plans (the board's
// are in boardChanges.ts). They are not built yet; until then they change nothing, and the plans
// panel does not read again for them.

export const FEEDBACK_REQUESTS: ReadonlySet<string> = new Set(['openItem', 'setStatus', 'openPage', 'openFile', 'openUrl', 'copyPrompt']);

export const PLANS_REQUESTS: ReadonlySet<string> = new Set(['archive']);

/** Where a Portal or plans view's request goes. */
export async function receivePortalRequest(_panel: unknown, _message: { readonly type: string }): Promise<void> {
  // Not built yet: the request is dropped.
}
