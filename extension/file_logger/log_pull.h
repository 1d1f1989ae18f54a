#pragma once
// The host's log pull: the app message "log:" followed by a decimal cursor is
// answered with {"next": integer, "lines": [texts]} from the relay buffer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace extension {

// The cursor of a log pull, or none when the message is not one (not UTF-8, not
// "log:", or not followed by a decimal integer that fits in 64 bits).
std::optional<std::int64_t> logPullCursor(std::string_view message);

// The reply to an app message: the pull answer, or the message's own bytes for
// any other message.
std::string appMessageReply(std::string_view message);

}  // namespace extension
