/*
 * Lets a WebDriver session drive the window's existing web view: allowAutomation opens the context
 * to sessions, and each session that starts is told the application's name and given that same
 * view.
 */
#include "core/environment.hpp"
#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

WebKitWebView* automatedView(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, kProductName);
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The driver's new browsing context is the one window there is.
    g_signal_connect(session, "create-web-view", G_CALLBACK(automatedView), view);
}

}  // namespace

void allowAutomation(WebKitWebContext* webContext, WebKitWebView* view) {
    webkit_web_context_set_automation_allowed(webContext, TRUE);
    // The view travels as a bare pointer through both signals, so it must outlive them.
    g_signal_connect(webContext, "automation-started", G_CALLBACK(onAutomationStarted), view);
}

}  // namespace korvane::platform
