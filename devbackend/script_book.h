#pragma once
// Scripted answers per route, set by tests. A key is a route ("GET /member",
// "DELETE /order/{id}", or a concrete path "DELETE /order/42") on one host, or on
// any host. Answers for a key form a queue: one with a use count is taken that
// many times, one without stays until cleared (and ends the queue).
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "devbackend/answer.h"

namespace devbackend {

class ScriptBook {
public:
    void set(std::string route, Answer answer, std::string host, int times);
    // Most specific first: host and concrete path, host and pattern, then any host.
    // `consume` counts a use; the bootstrap only looks.
    std::optional<Answer> find(std::string_view host, std::string_view concrete, std::string_view pattern,
                               bool consume);
    void clear();

private:
    struct Entry {
        Answer answer;
        int remaining;  // 0: until cleared
    };
    using Key = std::pair<std::string, std::string>;  // host, route
    std::mutex mutex_;
    std::map<Key, std::deque<Entry>> entries_;
};

}  // namespace devbackend
