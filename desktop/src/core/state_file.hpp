#pragma once

#include <string>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

// The state file's path inside the data folder, and the file it is written through.
std::string stateFilePath(const std::string& storage);
std::string stateTemporaryPath(const std::string& storage);

// The state file's top-level object, members in file order; an empty object when the file is
// missing, unreadable, not JSON or not an object. Never fails and never reads the temporary file.
Json readState(const std::string& storage);

// The state as the page may see it: without the host's own members, "folder" and "window".
Json pageState(Json state);

// Writes the page's state with the open folder as its member "folder" (replaced in place, or
// appended) and the window's geometry as "window" (always last), pretty-printed, through the
// temporary file, creating the data folder first. Null counts as an empty object; any other
// value that is not an object is refused, because the file must stay an object that holds the
// folder. Writes in this process never interleave.
Status writeState(const HostContext& context, Json value);

// Writes the file again with the page's state as it stands and the host's members as they are
// now: for changes of the host's own (the folder, the window).
Status rewriteState(const HostContext& context);

}  // namespace korvane
