#pragma once

#include <string>

#include "core/environment.hpp"
#include "core/error.hpp"
#include "posix/instance_claim.hpp"

namespace korvane::platform {

// The data folder `storage` for this process, or a connection to the process of this user that
// already has it (see posix/instance_claim.hpp).
Result<posix::InstanceClaim> claimDataFolder(const std::string& storage, const EnvironmentReader& env);

// The start-up notification that the desktop gave this start, "" when none. Read before the
// toolkit starts, which takes it out of the environment.
std::string startupNotificationId(const EnvironmentReader& env);

}  // namespace korvane::platform
