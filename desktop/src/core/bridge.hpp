#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

struct BridgeRequest {
    uint64_t id = 0;
    std::string op;
    Json args;
};

// A request exactly as the page must send it: one object with optional white space around it,
// `id` a whole number from 0, `op` a text, `args` any value, none of them twice; other members
// are ignored. Anything else is unreadable.
std::optional<BridgeRequest> readRequest(std::string_view text);

// Whether the main frame's document at `pageUri` may use the bridge: only the workbench page, the
// private origin's index.html (also reached as the bare origin, with any query or fragment).
// Anything else the web view may show, such as a file of the data folder, may not.
bool isBridgeSender(std::string_view pageUri);

// "window.__host.answer([<id>, <ok>, <value>])", the value being the result or the error text.
// A call of one JSON argument, or several such calls, is what JavaScriptCore reads as data
// without compiling it; with more arguments each answer is compiled as a script of its own.
std::string replyScript(uint64_t id, const Result<Json>& result);

// "window.__host.notify([\"<name>\", <payload>])", read as data in the same way.
std::string eventScript(std::string_view name, const Json& payload);

// The message handler: reads the request and answers it on a thread of its own (a reused one,
// requestThreads()), so the main thread never waits for an operation nor for the reading of a
// large message. An unreadable message gets no answer and leaves no trace.
void receiveMessage(const std::shared_ptr<HostContext>& context, std::string text, uint64_t pageLoad);

}  // namespace korvane
