#include <gtk/gtk.h>

#include <cstdio>

#include "core/environment.hpp"
#include "desktop_app.hpp"

namespace korvane::platform {

bool initializeToolkit(int& argc, char**& argv) {
    // The desktop file's StartupWMClass and the web view's data folders go by this name, whatever
    // name the program was started under.
    g_set_prgname(KORVANE_PROGRAM_NAME);
    if (!gtk_init_check(&argc, &argv)) return false;
    // The icon the installation puts into the icon theme; none when running from the build.
    gtk_window_set_default_icon_name(KORVANE_APP_ID);
    return true;
}

void reportStartupFailure(const Error& error, bool haveDisplay) {
    const std::string text = std::string(kProductName) + " could not start: " + error.text();
    if (!haveDisplay) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                               text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), kProductName);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace korvane::platform
