#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Scripts for the page, queued from any thread and run by the main thread in queue order.
// A reply is tied to the page load whose request it answers: after a reload the new page's
// request ids start again at 1, so an old answer must not settle a new request.
//
// Small scripts queued one after another for the same page load are joined into one text, one
// statement each, separated by ";\n" (which no JSON text holds): every script the page runs
// costs a round of the main loop and of the web process, far more than the reply it carries.
// A large script stays a text of its own and is handed on without a copy.
class ScriptQueue {
public:
    // Scripts up to this size join others; a joined text stays within kJoinedBytes and holds at
    // most kJoinedScripts statements, so no single run of the page grows without bound.
    static constexpr size_t kJoinableBytes = 64 * 1024;
    static constexpr size_t kJoinedBytes = 256 * 1024;
    static constexpr size_t kJoinedScripts = 1000;

    // `wake` asks the main thread to call takeReady(); it is called when the queue stops being
    // empty, from the posting thread, and must be safe to call from any thread.
    explicit ScriptQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

    // `pageLoad` is set for replies; events go to whatever page is there.
    void post(std::string script, std::optional<uint64_t> pageLoad = std::nullopt);

    // The texts to run now, in order; replies of earlier page loads are left out.
    std::vector<std::string> takeReady();

    // Called on the main thread when a new document commits in the main frame.
    void beginPageLoad();
    uint64_t currentPageLoad() const;

private:
    struct Entry {
        std::string script;
        std::optional<uint64_t> pageLoad;
        size_t statements = 1;
        bool joinable = true;
    };

    std::function<void()> wake_;
    mutable std::mutex lock_;
    std::deque<Entry> entries_;
    uint64_t pageLoad_ = 0;
};

}  // namespace korvane
