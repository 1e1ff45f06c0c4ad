#pragma once

// Private to the Linux layer: the WebKitGTK hooks that the main window installs.
#include <webkit2/webkit2.h>

#include <memory>

#include "core/host_context.hpp"
#include "core/script_queue.hpp"

namespace korvane::platform {

// Serves the private scheme from the core's asset server.
void registerPrivateScheme(WebKitWebContext* webContext, const std::shared_ptr<HostContext>& context);

// Installs window.ipc in the top frame's document and routes its messages, from the workbench page
// only, to the core's bridge.
void installBridge(WebKitUserContentManager* manager, WebKitWebView* view,
                   const std::shared_ptr<HostContext>& context, const std::shared_ptr<ScriptQueue>& queue);

// Runs queued scripts in `view`'s main frame whenever the queue wakes the main loop.
void attachScriptQueue(WebKitWebView* view, const std::shared_ptr<ScriptQueue>& queue);

// Refuses every navigation away from the private origin and "about:" pages.
void installNavigationFilter(WebKitWebView* view);

// Hands the page the key names that other platforms give (Shift+Tab as "Tab" with Shift).
void installKeyFixes(WebKitWebView* view);

// Lets WebKitWebDriver drive `view` (only when tests ask for it).
void allowAutomation(WebKitWebContext* webContext, WebKitWebView* view);

}  // namespace korvane::platform
