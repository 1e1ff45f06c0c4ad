// The requests of the board view beyond reading: opening a story, changing stories and epics,
// opening addresses. They are not built yet; until then they change nothing. (The feedback
// panel's requests are in feedbackRequests.ts, archiving plans in planArchive.ts.)

export const BOARD_REQUESTS: ReadonlySet<string> = new Set([
  'openUrl',
  'openStory',
  'changeStory',
  'createStory',
  'createEpic',
  'changeEpic',
  'deleteEpic',
]);

/** Where a board view's request goes. */
export async function receivePortalRequest(_panel: unknown, _message: { readonly type: string }): Promise<void> {
  // Not built yet: the request is dropped.
}
