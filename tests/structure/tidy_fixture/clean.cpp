/*
 * Moves a string from a coroutine's own parameter into a global.
 */
#include <string>
#include <utility>

#include "task.h"

std::string kept;

Task store(std::string text) {
    kept = std::move(text);
    co_return;
}
