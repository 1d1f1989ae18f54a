#pragma once
// The record of every request the backend received, in arrival order.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "devbackend/answer.h"

namespace devbackend {

struct RecordedRequest {
    std::int64_t seq = 0;
    std::string method;
    std::string path;   // as sent, without the query
    std::string query;  // "" or the text after "?"
    std::string route;  // the matched route ("GET /member", "GET /trace"), "" when none matched
    std::string host;   // the Host header without its port
    Headers headers;    // names as sent; grouped by name (the server library does not keep their order)
    std::string body;

    // The first value of a header, by name in any case; "" when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    Json toJson() const;
};

class RequestLog {
public:
    std::int64_t add(RecordedRequest request);
    std::vector<RecordedRequest> all() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::int64_t next_ = 1;
};

}  // namespace devbackend
