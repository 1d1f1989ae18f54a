#pragma once
// The stored form of a text list: each item as "<byte length>:<bytes>", so any
// bytes (separators, quotes, NULs, invalid UTF-8) survive unchanged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string encodeTextList(const std::vector<std::string>& items);
// None when the bytes are not a well-formed encoding.
std::optional<std::vector<std::string>> decodeTextList(std::string_view bytes);

}  // namespace platform
