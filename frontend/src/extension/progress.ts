// The interface takes VS Code's numbers for where progress shows.

/** In the status bar. */
export const PROGRESS_IN_WINDOW = 10;

/** As a notification toast. */
export const PROGRESS_AS_NOTIFICATION = 15;
