/*
 * Appends a string to a global list that grows per call.
 */
#include <string>
#include <utility>
#include <vector>

#include "labels.h"

std::vector<std::string> sink;

std::size_t keep(std::string text) {
    sink.push_back(std::move(text));
    return text.size();  // flagged: bugprone-use-after-move
}
