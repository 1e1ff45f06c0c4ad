// The page itself. Kept behind one object so that tests can watch reloads.

export const page = {
  reload(): void {
    window.location.reload();
  },
};

/** Reloads the page; everything starts over with the environment record the host then gives. */
export function reloadPage(): void {
  page.reload();
}
