#pragma once

// Private to the Linux layer: what the main window does besides showing the page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "core/host_context.hpp"

namespace korvane::platform {

// Opens `window` with the size, position and maximised state the state file remembers, and
// stores them again when the user changes them. Call before the window is shown.
void rememberWindowGeometry(GtkWindow* window, const std::shared_ptr<HostContext>& context);

// Serves the second starts that connect to `listener`: the folder each names opens in `view`, and
// `window` comes to the front.
void serveSecondStarts(int listener, GtkWindow* window, WebKitWebView* view,
                       const std::shared_ptr<HostContext>& context);

}  // namespace korvane::platform
