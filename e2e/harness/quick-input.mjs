// The quick input's list as the user sees it. Only the rows in view are in the DOM, so reading
// the whole list means scrolling through it, as a user would.

/** The rows drawn now: place in the list (from 1), list size, label, description, group, active. */
export const drawnQuickRows = (app) =>
  app.run(() =>
    [...document.querySelectorAll('.quick-input-widget .quick-input-row')].map((row) => ({
      position: Number(row.getAttribute('aria-posinset')),
      size: Number(row.getAttribute('aria-setsize')),
      label: row.querySelector('.label').textContent.trim(),
      description: row.querySelector('.description')?.textContent,
      separator: row.querySelector('.separator-label')?.textContent,
      active: row.getAttribute('aria-selected') === 'true',
    })),
  );

/** The list scrolled to `top` pixels, once the frame after the scroll has drawn. */
export const scrollQuickList = (app, top) =>
  app.driver.executeAsyncScript((top, done) => {
    document.querySelector('.quick-input-widget .quick-input-list').scrollTop = top;
    requestAnimationFrame(() => setTimeout(done, 0));
  }, top);

/** Every row of the list, in order, read by scrolling it from the top to the end and back. */
export async function everyQuickRow(app) {
  const rows = new Map();
  const { height, page } = await app.run(() => {
    const list = document.querySelector('.quick-input-widget .quick-input-list');
    return { height: list.scrollHeight, page: list.clientHeight };
  });
  for (let top = 0; ; top += Math.max(page - 22, 22)) {
    await scrollQuickList(app, top);
    for (const row of await drawnQuickRows(app)) rows.set(row.position, row);
    if (top + page >= height) break;
  }
  await scrollQuickList(app, 0);
  return [...rows.keys()].sort((a, b) => a - b).map((position) => rows.get(position));
}
