#pragma once

#include <string_view>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

// The operations that the page asks of the desktop and the data folder. Each reads its own
// members of `args` (see op_args.hpp) and answers a JSON value or an error text.

inline constexpr const char* kPickFolderTitle = "Open the folder of a Mendix project";
inline constexpr const char* kClipboardRefused =
    "Unknown error while interacting with the clipboard: Could not place the specified text to the clipboard";

// The desktop's services, or the error that they cannot be reached.
Result<DesktopServices*> desktop(const HostContext& context);

// A web or mail link: "https://", "http://" or "mailto:" in any case, and no character at or
// below U+0020 nor a control character anywhere.
bool isWebLink(std::string_view url);

// Makes `folder` the open folder, stores it in the state file and moves the watch to it. When the
// write fails the error is answered, the folder stays open and the watch stays where it was.
Status openFolder(HostContext& context, const std::string& folder);

Result<Json> findFilesOperation(HostContext& context, const Json& args);
Result<Json> saveState(HostContext& context, const Json& args);
// Text, or with `svg` an image (see image_export.hpp).
Result<Json> writeClipboard(HostContext& context, const Json& args);
Result<Json> pickFolder(HostContext& context, const Json& args);
Result<Json> openExternal(HostContext& context, const Json& args);
Result<Json> openPath(HostContext& context, const Json& args);

}  // namespace korvane
