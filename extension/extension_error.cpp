/*
 * Builds the extension's error values and turns C strings from the core into owned copies.
 */
#include "extension/extension_error.h"

#include "platform/ostrel/libostrel.h"

namespace extension {

platform::netext::Error extensionError(std::string description) {
    return platform::netext::Error{kErrorDomain, -1, std::move(description)};
}

std::optional<std::string> takeCoreText(char* text) {
    if (!text) return std::nullopt;
    // Copied before FreeString, after which text must not be read.
    std::string copy(text);
    FreeString(text);
    return copy;
}

std::optional<platform::netext::Error> checkLibostrelError(char* text, std::string_view prefix) {
    auto copy = takeCoreText(text);
    // An empty but non-null text still counts as an error.
    if (!copy) return std::nullopt;
    return extensionError(std::string(prefix) + ": " + *copy);
}

}  // namespace extension
