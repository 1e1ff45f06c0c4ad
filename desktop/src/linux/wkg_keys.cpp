#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

// GDK reports Shift+Tab as the keysym ISO_Left_Tab, which WebKitGTK hands the page as the key
// "Unidentified"; the workbench's Ctrl+Shift+Tab then never matches. The page gets "Tab" with
// Shift held, as on other platforms.
gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval == GDK_KEY_ISO_Left_Tab) event->keyval = GDK_KEY_Tab;
    return FALSE;
}

}  // namespace

void installKeyFixes(WebKitWebView* view) {
    // Connected handlers run before WebKit's own class handler, which reads the key.
    g_signal_connect(view, "key-press-event", G_CALLBACK(onKey), nullptr);
    g_signal_connect(view, "key-release-event", G_CALLBACK(onKey), nullptr);
}

}  // namespace korvane::platform
