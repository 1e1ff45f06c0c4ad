// Addresses that the extension opens outside the application. The manifest's welcome texts and
// setting descriptions link to the same pages, so they take them from here.

/** Where "How to install korvane" leads. */
export const KORVANE_INSTALL_URL = 'https://github.com/ovren/korvane#installation';

/** The Mendix Portal's page for personal access tokens (User Settings > Developer Settings). */
export const PORTAL_TOKEN_URL = 'https://user-settings.mendix.com/link/developersettings';
