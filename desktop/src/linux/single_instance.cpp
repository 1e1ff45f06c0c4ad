#include "single_instance.hpp"

#include <glib-unix.h>
#include <glib.h>

#include <thread>

#include "core/origin.hpp"
#include "core/paths.hpp"
#include "core/second_start.hpp"
#include "desktop_window.hpp"
#include "main_thread.hpp"

namespace korvane::platform {
namespace {

using namespace std::chrono_literals;

// A holder that has its lock but not yet its socket is waited for this long.
constexpr auto kClaimPatience = 10s;
// How long the running window waits for a connected second start to say what it wants.
constexpr auto kRequestPatience = 5s;

// The lock and socket are named after the data folder, so that two spellings of one path meet.
std::string keyOf(const std::string& storage) {
    const std::string path = joinSegments(lexicalSegments(storage));
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, path.c_str(), static_cast<gssize>(path.size()));
    std::string key(digest, 32);
    g_free(digest);
    return key;
}

struct SecondStartTarget {
    GtkWindow* window;
    WebKitWebView* view;
    std::shared_ptr<HostContext> context;
};

// The time of the user's click, which X11 start-up ids end with ("…_TIME<n>"); without it a
// desktop that prevents focus stealing would only flag the window instead of raising it.
guint32 clickTime(const std::string& startupId) {
    const size_t at = startupId.rfind("_TIME");
    if (at == std::string::npos) return GDK_CURRENT_TIME;
    return static_cast<guint32>(g_ascii_strtoull(startupId.c_str() + at + 5, nullptr, 10));
}

void bringToFront(GtkWindow* window, const std::string& startupId) {
    // Also ends the desktop's busy cursor for the second start, which shows no window of its own.
    if (!startupId.empty()) gtk_window_set_startup_id(window, startupId.c_str());
    gtk_window_present_with_time(window, clickTime(startupId));
}

void serve(SecondStartTarget* target, posix::Descriptor connection) {
    const auto request = posix::readSecondStart(connection.get(), kRequestPatience);
    if (!request) return;
    // Writes the state file and moves the watch: work for this thread, not the main one.
    const SecondStartOutcome outcome = openForSecondStart(*target->context, *request);
    callOnMainThread<bool>([&](auto done) {
        if (outcome.reload) webkit_web_view_load_uri(target->view, std::string(kStartPage).c_str());
        bringToFront(target->window, request->startupId);
        done(true);
    });
    posix::answerSecondStart(connection.get(), outcome.status);
}

gboolean onSecondStart(gint listener, GIOCondition, gpointer data) {
    auto* target = static_cast<SecondStartTarget*>(data);
    while (true) {
        posix::Descriptor connection = posix::acceptSecondStart(listener);
        if (connection.get() < 0) break;
        std::thread(serve, target, std::move(connection)).detach();
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

Result<posix::InstanceClaim> claimDataFolder(const std::string& storage, const EnvironmentReader& env) {
    auto folder = posix::instanceFolder(env, g_get_tmp_dir());
    if (!folder) return Error("cannot make sure that no other Korvane Companion uses " + storage, {folder.error().text()});
    return posix::claimInstance(folder.value(), keyOf(storage), kClaimPatience);
}

std::string startupNotificationId(const EnvironmentReader& env) {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (auto id = env(name); id && !id->empty()) return *id;
    }
    return "";
}

void serveSecondStarts(int listener, GtkWindow* window, WebKitWebView* view,
                       const std::shared_ptr<HostContext>& context) {
    if (listener < 0) return;
    // One window for the process's life.
    g_unix_fd_add(listener, G_IO_IN, onSecondStart, new SecondStartTarget{window, view, context});
}

}  // namespace korvane::platform
