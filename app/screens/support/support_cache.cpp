/*
 * Holds the cached tickets and last-seen times in memory, filled from the preference store at
 * construction. Changes replace the memory copy first and emit `changed` before writing, so
 * listeners see the new state whatever the write's outcome.
 */
#include "app/screens/support/support_cache.h"

#include "app/foundation/utc_time_text.h"

namespace app {

namespace {
constexpr const char* kTicketLastSeenKey = "dravick.kestrune.v1.support_ticket_last_seen";
constexpr const char* kOldTicketLastSeenKey = "support_ticket_last_seen";
}  // namespace

SupportCache::SupportCache(StoreOpener openStore, QObject* parent)
    : QObject(parent), prefs_(std::move(openStore)) {
    cachedSupportTickets_ = prefs_.readJsonCache("cached_support_tickets", true, true);
    auto s = prefs_.store();
    if (!s) return;
    auto text = s.value()->readText(kTicketLastSeenKey);
    // The old key is tried only when the new one is missing; any other read failure leaves the map
    // empty.
    if (text.missing()) text = s.value()->readText(kOldTicketLastSeenKey);
    if (!text.ok() || text->empty()) return;
    const auto parsed = base::parseJson(*text);
    if (!parsed || !parsed->is_object()) return;
    for (const auto& [id, time] : parsed->items()) ticketLastSeen_[id] = base::textOf(time);
}

platform::PrefWrite SupportCache::setCachedSupportTickets(base::Json list) {
    cachedSupportTickets_ = std::move(list);
    emit changed();
    return prefs_.writeJson("cached_support_tickets", *cachedSupportTickets_);
}

void SupportCache::markTicketSeen(const std::string& ticketId, const std::string& isoTime) {
    if (ticketId.empty() || ticketId == "null" || isoTime.empty()) return;
    const auto seen = parseIsoUtcOrNull(isoTime);
    if (!seen) return;
    const auto it = ticketLastSeen_.find(ticketId);
    if (it != ticketLastSeen_.end()) {
        const auto stored = parseIsoUtcOrNull(it->second);
        // An equal or earlier time changes nothing: with 10:00 stored, 09:59 and 10:00 are dropped
        // and 10:01 is kept. A stored text that does not parse is replaced.
        if (stored && !(*seen > *stored)) return;
    }
    auto next = ticketLastSeen_;
    next[ticketId] = isoTime;
    ticketLastSeen_ = std::move(next);
    emit changed();
    base::Json map = base::Json::object();
    for (const auto& [id, time] : ticketLastSeen_) map[id] = time;
    (void)prefs_.writeJson(kTicketLastSeenKey, map);
}

platform::PrefWrite SupportCache::clearUserCache() {
    cachedSupportTickets_.reset();
    ticketLastSeen_.clear();
    emit changed();
    // The old key must go too, or the next start would find the new one missing and load the
    // cleared times again.
    return inOrder([&] { return prefs_.remove("cached_support_tickets"); },
                   [&] { return prefs_.remove(kTicketLastSeenKey); },
                   [&] { return prefs_.remove(kOldTicketLastSeenKey); });
}

}  // namespace app
