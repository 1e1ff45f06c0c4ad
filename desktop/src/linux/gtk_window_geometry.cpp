#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <thread>

#include "core/state_file.hpp"
#include "core/window_geometry.hpp"
#include "desktop_window.hpp"

namespace korvane::platform {
namespace {

// A window dragged or resized reports many changes; it is stored once it has rested this long.
constexpr guint kSaveDelayMs = 1000;

struct GeometryTracker {
    GtkWindow* window;
    std::shared_ptr<HostContext> context;
    WindowGeometry current;
    guint saveTimer = 0;
};

// Wayland tells no client where its window is, nor lets it choose.
bool desktopTellsPositions(GtkWindow* window) {
#ifdef GDK_WINDOWING_WAYLAND
    return !GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)));
#else
    (void)window;
    return true;
#endif
}

std::vector<ScreenArea> workAreas(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    std::vector<ScreenArea> areas;
    const auto add = [&](GdkMonitor* monitor) {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        areas.push_back({area.x, area.y, area.width, area.height});
    };
    if (primary) add(primary);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor != primary) add(monitor);
    }
    return areas;
}

void storeNow(GeometryTracker& tracker) {
    tracker.context->setWindowGeometry(tracker.current);
    // The write flushes to the disk, which the main thread must not wait for.
    std::thread([context = tracker.context] { rewriteState(*context); }).detach();
}

gboolean onSaveTimer(gpointer data) {
    auto& tracker = *static_cast<GeometryTracker*>(data);
    tracker.saveTimer = 0;
    storeNow(tracker);
    return G_SOURCE_REMOVE;
}

// A window that opens as it was remembered writes nothing.
void noteChange(GeometryTracker& tracker) {
    if (tracker.saveTimer) g_source_remove(tracker.saveTimer);
    tracker.saveTimer = 0;
    if (tracker.context->windowGeometry() == tracker.current) return;
    tracker.saveTimer = g_timeout_add(kSaveDelayMs, onSaveTimer, &tracker);
}

gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto& tracker = *static_cast<GeometryTracker*>(data);
    // Maximised, the size is the screen's; the normal one is what the window returns to.
    if (!tracker.current.maximized) {
        const GdkWindowState state = gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(tracker.window)));
        if (!(state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED))) {
            gtk_window_get_size(tracker.window, &tracker.current.width, &tracker.current.height);
            if (desktopTellsPositions(tracker.window)) {
                WindowPosition at;
                gtk_window_get_position(tracker.window, &at.x, &at.y);
                tracker.current.position = at;
            }
            noteChange(tracker);
        }
    }
    return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto& tracker = *static_cast<GeometryTracker*>(data);
    if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
        tracker.current.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        noteChange(tracker);
    }
    return FALSE;
}

// Closing ends the process at once: a change still waiting is stored now.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto& tracker = *static_cast<GeometryTracker*>(data);
    if (tracker.saveTimer) {
        g_source_remove(tracker.saveTimer);
        tracker.saveTimer = 0;
        tracker.context->setWindowGeometry(tracker.current);
        rewriteState(*tracker.context);
    }
    return FALSE;
}

}  // namespace

void rememberWindowGeometry(GtkWindow* window, const std::shared_ptr<HostContext>& context) {
    const WindowGeometry placed = placeWindow(context->windowGeometry(), workAreas(window));
    gtk_window_set_default_size(window, placed.width, placed.height);
    if (placed.position) gtk_window_move(window, placed.position->x, placed.position->y);
    if (placed.maximized) gtk_window_maximize(window);

    // One window for the process's life.
    auto* tracker = new GeometryTracker{window, context, placed};
    g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), tracker);
    g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), tracker);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), tracker);
}

}  // namespace korvane::platform
