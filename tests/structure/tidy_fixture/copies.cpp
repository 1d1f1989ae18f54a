/*
 * Adds up the byte lengths of a list of strings.
 */
#include <string>
#include <vector>

std::size_t total(const std::vector<std::string>& items) {
    std::size_t n = 0;
    for (const auto item : items) n += item.size();  // flagged: performance-for-range-copy
    return n;
}
