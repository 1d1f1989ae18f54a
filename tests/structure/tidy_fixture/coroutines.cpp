#include <string>
#include <utility>

#include "task.h"

std::string seen;

// The caller's string may be gone at the first suspension.
Task remember(const std::string& text) {  // flagged: cppcoreguidelines-avoid-reference-coroutine-parameters
    seen = text;
    co_return;
}

// Our own form: the coroutine owns what it is given.
Task rememberOwned(std::string text) {
    seen = std::move(text);
    co_return;
}
