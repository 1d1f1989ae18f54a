/*
 * Writes a list as length-prefixed items and reads it back strictly, refusing the whole input at
 * the first malformed item.
 */
#include "platform/prefs/text_list_codec.h"

#include <charconv>

namespace platform {

std::string encodeTextList(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        // The items "ab", "c:d" and "" become "2:ab3:c:d0:"; an empty list becomes no bytes.
        out += std::to_string(item.size());
        out += ':';
        out += item;
    }
    return out;
}

std::optional<std::vector<std::string>> decodeTextList(std::string_view bytes) {
    std::vector<std::string> items;
    while (!bytes.empty()) {
        auto colon = bytes.find(':');
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        std::size_t length = 0;
        auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + colon, length);
        // The number must fill everything up to the colon, so "2x:ab" is refused, as is a length
        // that overflows.
        if (ec != std::errc() || end != bytes.data() + colon) return std::nullopt;
        bytes.remove_prefix(colon + 1);
        if (length > bytes.size()) return std::nullopt;
        items.emplace_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return items;
}

}  // namespace platform
