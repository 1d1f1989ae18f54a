/*
 * Makes a caller's text fit for one path segment, byte by byte.
 */
#include "app/api/endpoints/path_segment.h"

#include <cstring>

namespace app {

std::string encodePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // strchr also matches the terminating zero, so a zero byte must be excluded first.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          (c != 0 && std::strchr("-_.!~*'()", c) != nullptr);
        if (kept) {
            out += ch;
        } else {
            // "/" is 0x2F and becomes "%2F"; "%" is encoded too, so pass raw text.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> pathSegment(std::string_view text) {
    if (text.empty() || text == "." || text == "..") return std::nullopt;
    return encodePathSegment(text);
}

}  // namespace app
