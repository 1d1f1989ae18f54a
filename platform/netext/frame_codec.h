#pragma once
// The wire form of every netext link: a 4-byte big-endian length, then that many
// bytes of JSON text.
#include <cstddef>
#include <optional>
#include <string>

#include "base/json.h"

namespace platform::netext {

// Larger frames are a protocol fault: the link is closed rather than buffered without bound.
inline constexpr std::size_t kMaxFrameBytes = 16 * 1024 * 1024;

std::string encodeFrame(const base::Json& message);

// Collects bytes as they arrive and hands out whole messages.
class FrameDecoder {
public:
    void feed(const char* data, std::size_t size) { buffer_.append(data, size); }
    // The next whole message, or nullopt when more bytes are needed or the stream
    // is broken (then failed() is true and stays true).
    std::optional<base::Json> next();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string buffer_;
    std::size_t offset_ = 0;
    std::string error_;
};

}  // namespace platform::netext
