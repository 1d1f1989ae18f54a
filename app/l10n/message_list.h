#pragma once
// What each message is: its name, its kind and its arguments in order.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/l10n/message_id.h"

namespace app {

enum class MessageKind : std::uint8_t { plain, withArguments, plural };

// An integer is written in ASCII decimal; a text is inserted unchanged; a value of
// no fixed type by its text form.
enum class ArgType : std::uint8_t { integer, text, any };

struct ArgSpec {
    const char* name = nullptr;
    ArgType type = ArgType::text;
};

struct MessageInfo {
    const char* name;
    MessageKind kind;
    MessageArea area;
    std::uint8_t argCount;
    ArgSpec args[3];
};

const MessageInfo& messageInfo(MessageId id);
std::optional<MessageId> findMessage(std::string_view name);

}  // namespace app
