#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "error.hpp"
#include "host_context.hpp"

namespace korvane {

// What a second start of the program hands the one already running on the same data folder, and
// what the running one does with it. Both messages are one line of compact JSON.

// A line longer than this is no request of ours.
inline constexpr std::size_t kMaxSecondStartMessage = 64 * 1024;

struct SecondStart {
    std::optional<std::string> folder;  // the project folder it was started with; none: show the window
    std::string startupId;              // the desktop's start-up notification id, "" when none
    bool operator==(const SecondStart&) const = default;
};

std::string encodeSecondStart(const SecondStart& request);
// Nullopt for anything but the object encodeSecondStart writes.
std::optional<SecondStart> decodeSecondStart(std::string_view line);

// The running instance's answer: done, or the error text for the second start to show.
std::string encodeSecondStartAnswer(const Status& outcome);
Status decodeSecondStartAnswer(std::string_view line);

inline constexpr const char* kNoAnswer = "the running Korvane Companion did not answer";

struct SecondStartOutcome {
    Status status = success();
    bool reload = false;  // the page must load again to show another folder
};

// Opens the requested folder as the folder picker does, unless it is open already. The window is
// brought to the front either way, by the caller.
SecondStartOutcome openForSecondStart(HostContext& context, const SecondStart& request);

}  // namespace korvane
