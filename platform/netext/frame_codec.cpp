/*
 * Packs a JSON message behind its length and cuts received bytes back into messages. feed() only
 * appends; next() takes one frame at a time from offset_ onward, so a caller repeats it until
 * nullopt and then asks failed() whether to wait or give up.
 */
#include "platform/netext/frame_codec.h"

#include <cstdint>

namespace platform::netext {

std::string encodeFrame(const base::Json& message) {
    std::string body = base::dumpJson(message);
    const auto n = static_cast<std::uint32_t>(body.size());
    std::string out;
    out.reserve(4 + body.size());
    // Highest byte first: a 300-byte body gives 0, 0, 1, 44.
    out.push_back(static_cast<char>((n >> 24) & 0xff));
    out.push_back(static_cast<char>((n >> 16) & 0xff));
    out.push_back(static_cast<char>((n >> 8) & 0xff));
    out.push_back(static_cast<char>(n & 0xff));
    out += body;
    return out;
}

std::optional<base::Json> FrameDecoder::next() {
    if (failed() || buffer_.size() - offset_ < 4) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + offset_);
    const std::size_t n =
        (std::size_t(p[0]) << 24) | (std::size_t(p[1]) << 16) | (std::size_t(p[2]) << 8) | p[3];
    if (n > kMaxFrameBytes) {
        error_ = "frame too large";
        return std::nullopt;
    }
    if (buffer_.size() - offset_ - 4 < n) return std::nullopt;
    auto parsed = base::parseJson(std::string_view(buffer_).substr(offset_ + 4, n));
    offset_ += 4 + n;
    // Consumed bytes are dropped when none are left or more than 65536 have piled up, so small
    // frames don't each shift the buffer.
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    } else if (offset_ > 65536) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    if (!parsed) {
        error_ = parsed.error();
        return std::nullopt;
    }
    return std::move(parsed).value();
}

}  // namespace platform::netext
