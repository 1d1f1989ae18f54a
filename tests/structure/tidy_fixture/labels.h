/*
 * Builds a label by appending a colon: "a" gives "a:".
 */
#pragma once
#include <string>

inline std::string label(const std::string& text) {
    std::string copy = text;  // flagged: performance-unnecessary-copy-initialization
    return copy + ":";
}
