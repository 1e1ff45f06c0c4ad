#include "bridge.hpp"

#include <functional>
#include <set>
#include <system_error>

#include "asset_server.hpp"
#include "dispatch.hpp"
#include "origin.hpp"
#include "request_threads.hpp"

namespace korvane {

std::optional<BridgeRequest> readRequest(std::string_view text) {
    // Only the three known members may not repeat; others, and members inside them, may.
    std::set<std::string> seen;
    const auto once = [&](const std::string& key) {
        return !(key == "id" || key == "op" || key == "args") || seen.insert(key).second;
    };
    auto read = parseJson(text, once);
    if (!read || !read->is_object()) return std::nullopt;
    Json& parsed = *read;

    const auto id = parsed.find("id");
    const auto op = parsed.find("op");
    const auto args = parsed.find("args");
    if (id == parsed.end() || op == parsed.end() || args == parsed.end()) return std::nullopt;
    if (!op->is_string()) return std::nullopt;

    BridgeRequest request;
    if (id->is_number_unsigned()) {
        request.id = id->get<uint64_t>();
    } else if (id->is_number_integer() && id->get<int64_t>() == 0) {
        request.id = 0;  // "-0" is zero
    } else {
        return std::nullopt;
    }
    request.op = op->get<std::string>();
    request.args = std::move(*args);
    return request;
}

bool isBridgeSender(std::string_view pageUri) {
    if (!pageUri.starts_with(kPrivateOrigin)) return false;
    const std::string_view rest = pageUri.substr(kPrivateOrigin.size());
    // "qap://qap.localhost.example/" or "qap://qap.localhost:8080/" are other origins.
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return false;
    return routedPath(schemeRequestFromUri(pageUri).path) == "index.html";
}

// Written in one piece: an answer can be tens of megabytes, and every copy of it shows.
std::string replyScript(uint64_t id, const Result<Json>& result) {
    std::string script = "window.__host.answer([" + std::to_string(id) + (result.ok() ? ", true, " : ", false, ");
    if (result.ok())
        appendJson(script, result.value());
    else
        appendJson(script, Json(result.error().text()));
    script += "])";
    return script;
}

std::string eventScript(std::string_view name, const Json& payload) {
    std::string script = "window.__host.notify([";
    appendJson(script, Json(std::string(name)));
    script += ", ";
    appendJson(script, payload);
    script += "])";
    return script;
}

namespace {

// A message on its way to a request thread, which reads it and answers it.
struct Incoming {
    std::shared_ptr<HostContext> context;
    std::string text;
    uint64_t pageLoad;

    void operator()() const {
        auto request = readRequest(text);
        if (!request) return;
        Result<Json> result = Error("");
        try {
            result = dispatch(*context, request->op, request->args);
        } catch (const std::exception& error) {
            // An operation's fault is its request's failure, never the host's end.
            result = Error(error.what());
        }
        context->postReply(replyScript(request->id, result), pageLoad);
    }
};

}  // namespace

void receiveMessage(const std::shared_ptr<HostContext>& context, std::string text, uint64_t pageLoad) {
    // Reading a message of megabytes takes a while, so it happens on the request's thread too.
    std::function<void()> job = Incoming{context, std::move(text), pageLoad};
    try {
        requestThreads().run(std::move(job));
    } catch (const std::system_error& error) {
        // Every readable request is answered, even when no thread can be had for it.
        const Incoming& incoming = *job.target<Incoming>();
        if (auto request = readRequest(incoming.text)) {
            context->postReply(
                replyScript(request->id, Error("The request could not be started", {error.what()})),
                pageLoad);
        }
    }
}

}  // namespace korvane
