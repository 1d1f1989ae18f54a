#pragma once
// The nesting limit for JSON read from outside, with no dependency beyond the
// standard library so that the tunnel core can share it.
#include <cstddef>
#include <string_view>

namespace base {

// Arrays and objects inside one another that a parse of outside input accepts;
// deeper text could exhaust the stack in the recursive walks over the value.
inline constexpr int kMaxJsonDepth = 256;

// Whether text opens more than `limit` arrays and objects inside one another.
// One pass over the brackets outside strings, without recursion. For text that
// is not JSON the answer only has to hold up to the parser's first error.
inline bool jsonNestedDeeperThan(std::string_view text, int limit = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace base
