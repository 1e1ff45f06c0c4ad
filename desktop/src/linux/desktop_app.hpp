#pragma once

#include <functional>
#include <memory>

#include "core/error.hpp"
#include "core/host_context.hpp"
#include "core/script_queue.hpp"

// The Linux desktop layer: GTK 3 and WebKitGTK behind plain functions, so that main and the
// core never see a toolkit type.
namespace korvane::platform {

// Opens the display. False when there is none.
bool initializeToolkit(int& argc, char**& argv);

// The start-up failure: a message box when a display is open, else standard error.
void reportStartupFailure(const Error& error, bool haveDisplay);

struct WindowOptions {
    bool allowAutomation = false;  // let WebKitWebDriver drive the window (tests only)
    int secondStarts = -1;         // the socket that later starts reach this window through, if any
};

// The clipboard, the folder chooser and the system launcher. Callable from any thread but the
// main one: GTK work is handed to the main thread, and the caller waits for it.
std::shared_ptr<DesktopServices> desktopServices();

// Wakes the main loop to run the queue's scripts; safe from any thread.
std::function<void()> mainLoopWaker();

// Creates the window and its web view, then runs the event loop until the window closes.
// Returns only when the window or web view cannot be made.
Error runMainWindow(const std::shared_ptr<HostContext>& context, const std::shared_ptr<ScriptQueue>& queue,
                    const WindowOptions& options);

}  // namespace korvane::platform
