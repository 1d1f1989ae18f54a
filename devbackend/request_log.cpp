/*
 * Stores requests under a mutex, numbers them as they arrive and turns them into JSON. Header
 * lookups walk the list in order and ignore case.
 */
#include "devbackend/request_log.h"

#include <strings.h>

namespace devbackend {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because strncasecmp looks at no more than the given length, and
    // a string_view need not end in a null.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

// An absent header and an empty one look alike here; hasHeader tells them apart.
std::string RecordedRequest::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (sameName(n, name)) return v;
    return "";
}

bool RecordedRequest::hasHeader(std::string_view name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name)) return true;
    return false;
}

Json RecordedRequest::toJson() const {
    Json h = Json::array();
    // Pairs in an array, not an object, so a header sent twice keeps both values.
    for (const auto& [n, v] : headers) h.push_back(Json::array({n, v}));
    Json out = Json::object();
    out["seq"] = seq;
    out["method"] = method;
    out["path"] = path;
    out["query"] = query;
    out["route"] = route;
    out["host"] = host;
    out["headers"] = std::move(h);
    out["body"] = body;
    return out;
}

std::int64_t RequestLog::add(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    // Numbered under the same lock as the append, so the list order and the numbers agree.
    request.seq = next_++;
    requests_.push_back(std::move(request));
    return requests_.back().seq;
}

std::vector<RecordedRequest> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which the caller can read after the lock is released.
    return requests_;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    // The counter runs on: after three requests and a clear, the next one is number 4.
    requests_.clear();
}

}  // namespace devbackend
