#pragma once
// The answer of the extension to a log pull ("log:" and a cursor):
// {"next": integer, "lines": [texts]}, oldest line first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct LogPullReply {
    std::int64_t next = 0;
    std::vector<std::string> lines;
};

// nullopt unless the bytes are a JSON object with an integer "next" that fits
// in 64 bits and a "lines" list holding only texts.
std::optional<LogPullReply> parseLogPullReply(const std::string& bytes);

}  // namespace host
