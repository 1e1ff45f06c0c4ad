#include "main_thread.hpp"

#include <glib.h>

namespace korvane::platform {
namespace {

gboolean runWork(gpointer data) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(data));
    (*work)();
    return G_SOURCE_REMOVE;
}

}  // namespace

void invokeOnMainThread(std::function<void()> work) {
    // An idle source on the default context: the main loop runs it in order with its other work.
    g_idle_add_full(G_PRIORITY_DEFAULT, runWork, new std::function<void()>(std::move(work)), nullptr);
}

}  // namespace korvane::platform
