#pragma once
// What support keeps in the preference store: the user's tickets
// ("cached_support_tickets") and when each ticket was last seen, under
// "dravick.kestrune.v1.support_ticket_last_seen" (an older build wrote
// "support_ticket_last_seen", still read when the newer key is missing). Read
// once when made; setters change memory, notify, then write.
#include <QObject>
#include <map>
#include <optional>
#include <string>

#include "app/foundation/pref_cache.h"
#include "app/foundation/user_cache.h"
#include "base/json.h"

namespace app {

class SupportCache : public QObject, public UserCache {
    Q_OBJECT
public:
    explicit SupportCache(StoreOpener openStore = {}, QObject* parent = nullptr);

    const std::optional<base::Json>& cachedSupportTickets() const { return cachedSupportTickets_; }
    const std::map<std::string, std::string>& ticketLastSeen() const { return ticketLastSeen_; }

    platform::PrefWrite setCachedSupportTickets(base::Json list);
    // Keeps the later of the stored and the given time; write failures are ignored.
    void markTicketSeen(const std::string& ticketId, const std::string& isoTime);
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();

private:
    PrefAccess prefs_;
    std::optional<base::Json> cachedSupportTickets_;
    std::map<std::string, std::string> ticketLastSeen_;
};

}  // namespace app
