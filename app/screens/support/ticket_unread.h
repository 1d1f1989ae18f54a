#pragma once
// Whether a support ticket carries a staff reply the user has not seen yet, and
// what is recorded when the user has seen it. Tickets are maps in the JSON form
// of SupportTicket; the last-seen map goes from a ticket id's text to the ISO
// 8601 UTC time of the newest staff reply seen in it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/time.h"

namespace app {

class SupportCache;

using TicketLastSeen = std::map<std::string, std::string>;

// A backend time as UTC: fractions cut to six digits, "Z" appended when it does
// not end in one (so a numeric offset does not parse). None for anything that
// is not a non-empty text of a date and a time.
std::optional<base::UtcTime> parseServerTimestamp(const base::Json& value);

// The ticket's "responses", a list or the JSON text of one, as their maps;
// elements that are no maps are skipped, anything unreadable gives none.
std::vector<base::Json> listTicketResponses(const base::Json& ticket);

// The latest readable time among the staff replies: every response whose
// "from" is not "user" in any case, a missing "from" included.
std::optional<base::UtcTime> findLatestAdminReplyTime(const base::Json& ticket);

bool isTicketUnread(const base::Json& ticket, const TicketLastSeen& lastSeen);
bool hasUnreadTicket(const base::Json& tickets, const TicketLastSeen& lastSeen);

// The id's text form, "" without an id (a key the store ignores).
std::string ticketIdText(const base::Json& ticket);
// The latest staff reply time, or now without one, as ISO 8601 UTC text.
std::string seenTimeForTicket(const base::Json& ticket);

// The cached tickets against the stored last-seen map; false without a store.
bool hasUnreadSupportReply(const SupportCache* store);
// The stored last-seen map; empty without a store.
TicketLastSeen readTicketLastSeen(const SupportCache* store);
// Marks the ticket seen up to its latest staff reply; the store keeps the later time.
void recordTicketSeen(SupportCache* store, const base::Json& ticket);

}  // namespace app
