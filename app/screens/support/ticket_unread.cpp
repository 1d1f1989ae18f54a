#include "app/screens/support/ticket_unread.h"

#include "app/screens/support/support_cache.h"
#include "app/screens/support/ticket_texts.h"
#include "base/log.h"

namespace app {

namespace {

std::string unreadLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isStaffReply(const base::Json& response) {
    const auto from = response.find("from");
    if (from == response.end() || !from->is_string()) return true;
    return unreadLowered(from->get<std::string>()) != "user";
}

}  // namespace

std::optional<base::UtcTime> parseServerTimestamp(const base::Json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    text = cutLongFractions(text);
    if (text.back() != 'Z') text.push_back('Z');
    // A date alone has no time to carry the zone.
    if (text.find_first_of("T ") == std::string::npos) return std::nullopt;
    return base::parseIso8601(text);
}

std::vector<base::Json> listTicketResponses(const base::Json& ticket) {
    std::vector<base::Json> out;
    if (!ticket.is_object()) return out;
    const auto it = ticket.find("responses");
    if (it == ticket.end()) return out;
    base::Json list;
    if (it->is_array()) {
        list = *it;
    } else if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return out;
        auto decoded = base::parseJson(text);
        if (!decoded.ok() || !decoded->is_array()) return out;
        list = std::move(decoded).value();
    } else {
        return out;
    }
    for (auto& item : list)
        if (item.is_object()) out.push_back(std::move(item));
    return out;
}

std::optional<base::UtcTime> findLatestAdminReplyTime(const base::Json& ticket) {
    std::optional<base::UtcTime> latest;
    for (const auto& response : listTicketResponses(ticket)) {
        if (!isStaffReply(response)) continue;
        const auto time = parseServerTimestamp(response.value("time", base::Json(nullptr)));
        if (time && (!latest || *time > *latest)) latest = time;
    }
    return latest;
}

bool isTicketUnread(const base::Json& ticket, const TicketLastSeen& lastSeen) {
    if (!ticket.is_object()) return false;
    const auto status = ticket.find("status");
    if (status == ticket.end() || !status->is_string()) return false;
    if (unreadLowered(status->get<std::string>()) != "admin_responded") return false;
    // A ticket without an id looks up "null", which is never stored.
    const auto id = ticket.find("id");
    const std::string key = id == ticket.end() || id->is_null() ? std::string("null") : base::textOf(*id);
    const auto seen = lastSeen.find(key);
    if (seen == lastSeen.end() || seen->second.empty()) return true;
    const auto seenAt = parseServerTimestamp(base::Json(seen->second));
    if (!seenAt) return false;
    const auto latest = findLatestAdminReplyTime(ticket);
    if (!latest) return false;
    return *seenAt < *latest;
}

bool hasUnreadTicket(const base::Json& tickets, const TicketLastSeen& lastSeen) {
    if (!tickets.is_array()) return false;
    for (const auto& ticket : tickets)
        if (isTicketUnread(ticket, lastSeen)) return true;
    return false;
}

std::string ticketIdText(const base::Json& ticket) {
    if (!ticket.is_object()) return "";
    const auto id = ticket.find("id");
    return id == ticket.end() ? std::string() : base::textOf(*id);
}

std::string seenTimeForTicket(const base::Json& ticket) {
    return findLatestAdminReplyTime(ticket).value_or(base::UtcTime::now()).toIso8601();
}

bool hasUnreadSupportReply(const SupportCache* store) {
    if (!store) return false;
    try {
        const auto& cached = store->cachedSupportTickets();
        if (!cached || !cached->is_array()) return false;
        return hasUnreadTicket(*cached, store->ticketLastSeen());
    } catch (const std::exception&) {
        return false;
    }
}

TicketLastSeen readTicketLastSeen(const SupportCache* store) {
    if (!store) return {};
    return store->ticketLastSeen();
}

void recordTicketSeen(SupportCache* store, const base::Json& ticket) {
    if (!store) return;
    try {
        store->markTicketSeen(ticketIdText(ticket), seenTimeForTicket(ticket));
    } catch (const std::exception& error) {
        base::logDebug("support", std::string("Error marking ticket seen: ") + error.what());
    }
}

}  // namespace app
