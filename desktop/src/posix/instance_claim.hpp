#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "core/environment.hpp"
#include "core/error.hpp"
#include "core/second_start.hpp"
#include "descriptor.hpp"

namespace korvane::posix {

// One process per data folder: the first start holds a lock for the data folder and listens on a
// socket beside it; a later start with the same data folder hands its request over that socket
// and ends. Both live in a folder of the user's own, not on a session bus, so that instances
// with different data folders (each end-to-end test has its own) never meet, and the lock holds
// without any bus at all.

// $XDG_RUNTIME_DIR/korvane-companion, else <tmp>/korvane-companion-<uid>; made when missing, and
// refused unless it is a folder (not a link) of this user that no one else may enter.
Result<std::string> instanceFolder(const EnvironmentReader& env, const std::string& tmp);

// This process holds the data folder: the lock lives as long as the process (no program it
// starts inherits it); second starts connect to `listener`, which accepts without blocking.
// `listener` is empty when the socket could not be made: the lock still holds.
struct OwnInstance {
    Descriptor lock;
    Descriptor listener;
};

// Another process of this user holds the data folder; connected to it.
struct RunningInstance {
    Descriptor connection;
};

using InstanceClaim = std::variant<OwnInstance, RunningInstance>;

// Takes the data folder named by `key` (a file-name-safe digest of its path) for this process,
// or connects to the process that holds it. A holder that is still making its socket is waited
// for up to `patience`, and one that ends meanwhile is taken over. Stale files of instances that
// ended without cleaning up are removed on the way.
Result<InstanceClaim> claimInstance(const std::string& folder, const std::string& key,
                                    std::chrono::milliseconds patience);

// Second start: sends the request and waits up to `patience` for the running instance's answer.
Status handOver(const RunningInstance& running, const SecondStart& request, std::chrono::milliseconds patience);

// Running instance: one waiting connection, or an empty descriptor when none waits.
Descriptor acceptSecondStart(int listener);
// Reads a connection's request (nullopt: unreadable, too slow, or not from this user).
std::optional<SecondStart> readSecondStart(int connection, std::chrono::milliseconds patience);
void answerSecondStart(int connection, const Status& outcome);

}  // namespace korvane::posix
