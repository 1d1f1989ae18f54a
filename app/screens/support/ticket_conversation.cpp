#include "app/screens/support/ticket_conversation.h"

#include <string>

#include "app/screens/support/ticket_texts.h"
#include "base/log.h"

namespace app {

namespace {

[[maybe_unused]] constexpr const char* kTag = "support";  // traced in a debug build only

void trace(bool on, const std::string& line) {
#ifndef NDEBUG
    if (on) base::logDebug(kTag, "[SUPPORT DEBUG] " + line);
#else
    (void)on;
    (void)line;
#endif
}

const char* kindOf(const base::Json& value) {
    if (value.is_null()) return "none";
    if (value.is_array()) return "list";
    if (value.is_object()) return "map";
    if (value.is_string()) return "text";
    if (value.is_boolean()) return "boolean";
    return "number";
}

void appendMaps(base::Json& out, const base::Json& list, bool on) {
    for (const auto& item : list) {
        trace(on, std::string("item type: ") + kindOf(item));
        if (item.is_object()) out.push_back(item);
    }
}

}  // namespace

base::Json buildConversation(const base::Json& ticket, bool on) {
    base::Json messages = base::Json::array();
    const auto content = ticket.find("content");
    messages.push_back(base::Json{
        {"from", "user"},
        {"time", ticket.value("created_at", base::Json(nullptr))},
        {"txt", stripDeviceFooter(
                    content != ticket.end() && content->is_string() ? content->get<std::string>() : "")}});
    const base::Json responses = ticket.value("responses", base::Json(nullptr));
    trace(on, std::string("responsesData type: ") + kindOf(responses));
    if (responses.is_string() && !responses.get_ref<const std::string&>().empty()) {
        auto decoded = base::parseJson(responses.get<std::string>());
        if (!decoded.ok() || !decoded->is_array()) {
            trace(on, "parse error: not a list");
        } else {
            trace(on, "parsed from string, count: " + std::to_string(decoded->size()));
            appendMaps(messages, *decoded, false);
        }
    } else if (responses.is_array()) {
        trace(on, "is List, count: " + std::to_string(responses.size()));
        appendMaps(messages, responses, on);
    }
    trace(on, "total messages: " + std::to_string(messages.size()));
    return messages;
}

bool sameConversationEnd(const base::Json& a, const base::Json& b) {
    if (a.size() == b.size() && a.empty()) return true;
    if (a.empty() || b.empty()) return false;
    const base::Json& x = a.back();
    const base::Json& y = b.back();
    auto field = [](const base::Json& m, const char* key) { return m.value(key, base::Json(nullptr)); };
    return field(x, "txt") == field(y, "txt") && field(x, "from") == field(y, "from") &&
           field(x, "time") == field(y, "time");
}

base::Json withAppendedResponse(base::Json ticket, const base::Json& message) {
    base::Json list = base::Json::array();
    const base::Json responses = ticket.value("responses", base::Json(nullptr));
    if (responses.is_string() && !responses.get_ref<const std::string&>().empty()) {
        auto decoded = base::parseJson(responses.get<std::string>());
        if (decoded.ok() && decoded->is_array()) list = std::move(decoded).value();
    } else if (responses.is_array()) {
        list = responses;
    }
    list.push_back(message);
    ticket["responses"] = std::move(list);
    return ticket;
}

bool isOwnMessage(const base::Json& message) {
    const auto from = message.find("from");
    if (from == message.end() || from->is_null()) return true;
    return from->is_string() && from->get<std::string>() == "user";
}

}  // namespace app
