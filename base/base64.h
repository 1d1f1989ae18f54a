#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Standard alphabet with padding.
std::string base64Encode(std::string_view bytes);
// Strict: standard alphabet, length a multiple of 4, padding only at the end,
// unused bits zero. Whitespace is not skipped. nullopt on any fault.
std::optional<std::string> base64Decode(std::string_view text);
// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

}  // namespace base
