#include "script_queue.hpp"

namespace korvane {

void ScriptQueue::post(std::string script, std::optional<uint64_t> pageLoad) {
    bool wasEmpty;
    {
        std::lock_guard lock(lock_);
        wasEmpty = entries_.empty();
        entries_.push_back({std::move(script), pageLoad});
    }
    if (wasEmpty) wake_();
}

std::vector<std::string> ScriptQueue::takeReady() {
    std::deque<Entry> taken;
    uint64_t current;
    {
        std::lock_guard lock(lock_);
        taken.swap(entries_);
        current = pageLoad_;
    }
    std::vector<std::string> ready;
    ready.reserve(taken.size());
    for (auto& entry : taken) {
        if (entry.pageLoad && *entry.pageLoad != current) continue;
        ready.push_back(std::move(entry.script));
    }
    return ready;
}

void ScriptQueue::beginPageLoad() {
    std::lock_guard lock(lock_);
    ++pageLoad_;
}

uint64_t ScriptQueue::currentPageLoad() const {
    std::lock_guard lock(lock_);
    return pageLoad_;
}

}  // namespace korvane
