#include <gtk/gtk.h>

#include <string>

#include "core/environment.hpp"
#include "core/origin.hpp"
#include "core/window_geometry.hpp"
#include "desktop_app.hpp"
#include "desktop_window.hpp"
#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

// WebKit measures a web process's memory on the page's thread by reading all of
// /proc/self/smaps, every 30 s by default. While ELK lays out a large domain model its worker's
// heap passes a gigabyte, and that read then holds the window and its views for 100-250 ms.
constexpr double kMemoryPollSeconds = 300;

WebKitWebContext* webContextWithMemoryPolling() {
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryPollSeconds);
    auto* webContext = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    return webContext;
}

WebKitSettings* viewSettings() {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    return settings;
}

GtkWidget* mainWindow() {
    // Dark window decorations, as the page is dark.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), kProductName);
    GdkGeometry hints{};
    hints.min_width = kMinWindowWidth;
    hints.min_height = kMinWindowHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    return window;
}

void onPageTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : kProductName);
}

// The window's title follows the page's, which names the open folder.
void followPageTitle(WebKitWebView* view, GtkWidget* window) {
    g_signal_connect(view, "notify::title", G_CALLBACK(onPageTitle), window);
}

}  // namespace

Error runMainWindow(const std::shared_ptr<HostContext>& context, const std::shared_ptr<ScriptQueue>& queue,
                    const WindowOptions& options) {
    WebKitWebContext* webContext = webContextWithMemoryPolling();
    if (!webContext) return Error("the web view cannot be created");
    registerPrivateScheme(webContext, context);

    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    WebKitSettings* settings = viewSettings();
    GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext,
                                                "user-content-manager", manager, "settings", settings,
                                                "is-controlled-by-automation", options.allowAutomation, nullptr));
    g_object_unref(settings);
    g_object_unref(manager);
    if (!widget) return Error("the web view cannot be created");
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);

    const GdkRGBA background{31.0 / 255.0, 31.0 / 255.0, 31.0 / 255.0, 1.0};
    webkit_web_view_set_background_color(view, &background);
    installBridge(manager, view, context, queue);
    installNavigationFilter(view);
    installKeyFixes(view);
    attachScriptQueue(view, queue);
    if (options.allowAutomation) allowAutomation(webContext, view);

    GtkWidget* window = mainWindow();
    gtk_container_add(GTK_CONTAINER(window), widget);
    followPageTitle(view, window);
    rememberWindowGeometry(GTK_WINDOW(window), context);
    serveSecondStarts(options.secondStarts, GTK_WINDOW(window), view, context);
    webkit_web_view_load_uri(view, std::string(kStartPage).c_str());
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(widget);
    gtk_main();
    return Error();  // not reached in practice: closing the window ends the process
}

}  // namespace korvane::platform
