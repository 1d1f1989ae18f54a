/*
 * Keeps a queue of answers per host and route and hands out the front one, counting its uses down
 * until it is removed. One mutex covers the map and its queues, and `find` returns a copy, so no
 * caller holds on to an entry.
 */
#include "devbackend/script_book.h"

namespace devbackend {

void ScriptBook::set(std::string route, Answer answer, std::string host, int times) {
    std::lock_guard lock(mutex_);
    auto& queue = entries_[{std::move(host), std::move(route)}];
    // A standing answer would hide everything queued after it.
    while (!queue.empty() && queue.back().remaining == 0) queue.pop_back();
    queue.push_back({std::move(answer), times > 0 ? times : 0});
}

std::optional<Answer> ScriptBook::find(std::string_view host, std::string_view concrete,
                                       std::string_view pattern, bool consume) {
    std::lock_guard lock(mutex_);
    const Key keys[] = {{std::string(host), std::string(concrete)},
                        {std::string(host), std::string(pattern)},
                        {"", std::string(concrete)},
                        {"", std::string(pattern)}};
    for (const auto& key : keys) {
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.empty()) continue;
        Entry& front = it->second.front();
        Answer answer = front.answer;
        // With `times` 2 the count goes 2, 1, 0 and the second use removes the entry; a standing
        // answer starts at 0 and is not counted.
        if (consume && front.remaining > 0 && --front.remaining == 0) it->second.pop_front();
        return answer;
    }
    return std::nullopt;
}

void ScriptBook::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace devbackend
