#pragma once
// The extension's own errors (domain "com.dravick.morvale", code -1) and the
// reading of the core's error texts.
#include <optional>
#include <string>
#include <string_view>

#include "platform/netext/error.h"

namespace extension {

inline constexpr const char* kErrorDomain = "com.dravick.morvale";

platform::netext::Error extensionError(std::string description);

// Takes a text the core returned: none for null, else the error "<prefix>: <text>".
// The text is given back to the core either way.
std::optional<platform::netext::Error> checkLibostrelError(char* text, std::string_view prefix);

// Copies a text the core returned and gives it back; none for null.
std::optional<std::string> takeCoreText(char* text);

}  // namespace extension
