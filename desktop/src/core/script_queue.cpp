/*
 * Posting threads add to the queue under the lock, and takeReady swaps it out whole, reading the
 * page load number under the same lock. beginPageLoad raises that number. Replies for earlier
 * loads are therefore dropped when taken, not when posted.
 */
#include "script_queue.hpp"

namespace korvane {

void ScriptQueue::post(std::string script, std::optional<uint64_t> pageLoad) {
    const bool joinable = script.size() <= kJoinableBytes;
    bool wasEmpty;
    {
        std::lock_guard lock(lock_);
        wasEmpty = entries_.empty();
        Entry* last = wasEmpty ? nullptr : &entries_.back();
        // Only the last entry is tried, which keeps the queue order; the 2 counts the ";\n".
        if (joinable && last && last->joinable && last->pageLoad == pageLoad &&
            last->statements < kJoinedScripts && last->script.size() + 2 + script.size() <= kJoinedBytes) {
            last->script += ";\n";
            last->script += script;
            ++last->statements;
        } else {
            entries_.push_back({std::move(script), pageLoad, 1, joinable});
        }
    }
    // Called after the lock is released, so wake_ may itself use the queue.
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
