#pragma once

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
class ScriptQueue {
public:
    struct Entry {
        std::string script;
        std::optional<uint64_t> pageLoad;  // set for replies; events go to whatever page is there
    };

    // `wake` asks the main thread to call takeReady(); it is called when the queue stops being
    // empty, from the posting thread, and must be safe to call from any thread.
    explicit ScriptQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

    void post(std::string script, std::optional<uint64_t> pageLoad = std::nullopt);

    // The scripts to run now, in order; replies of earlier page loads are left out.
    std::vector<std::string> takeReady();

    // Called on the main thread when a new document commits in the main frame.
    void beginPageLoad();
    uint64_t currentPageLoad() const;

private:
    std::function<void()> wake_;
    mutable std::mutex lock_;
    std::deque<Entry> entries_;
    uint64_t pageLoad_ = 0;
};

}  // namespace korvane
