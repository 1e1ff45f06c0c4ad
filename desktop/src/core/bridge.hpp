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

// "window.__host.reply(<id>, <ok>, <value>)", the value being the result or the error text.
std::string replyScript(uint64_t id, const Result<Json>& result);

// "window.__host.event('<name>', <payload>)".
std::string eventScript(std::string_view name, const Json& payload);

// The message handler: reads the request and answers it on a thread of its own (a reused one,
// requestThreads()), so the main thread never waits for an operation nor for the reading of a
// large message. An unreadable message gets no answer and leaves no trace.
void receiveMessage(const std::shared_ptr<HostContext>& context, std::string text, uint64_t pageLoad);

}  // namespace korvane
