#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "host_context.hpp"

namespace korvane {

inline constexpr std::chrono::milliseconds kChangeDeliveryPeriod{250};

// The kind the page receives for a watcher event: "create", "change" (any modification, both
// names of a rename) or "delete"; nullopt for access and other events.
std::optional<std::string> changeKind(WatchEvent::Class what);

// The watcher's callback: records each path of the event with its kind in `pending` (the latest
// kind wins). Errors such as an overflow are ignored: those changes are lost.
void onChange(HostContext& context, const WatchReport& report);

// Moves the watch to the context's folder, or drops it when no folder is open. A folder that
// cannot be watched gives "cannot watch <folder>: <reason>" on standard error and no watch.
void restartWatch(HostContext& context);

// Events joined into one script for the page, in order, at most this many.
inline constexpr size_t kEventsPerScript = 1000;

// Takes every pending change out and posts its `fs` event scripts, joined by ";\n" into scripts
// of at most kEventsPerScript events; one change gives exactly one event script.
void deliverPendingChanges(HostContext& context);

// The change-delivery thread's body: delivers the pending changes every period, for ever.
[[noreturn]] void deliverChanges(HostContext& context);

}  // namespace korvane
