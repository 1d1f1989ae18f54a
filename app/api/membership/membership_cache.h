#pragma once
// What the membership area keeps in the preference store: the last membership
// ("cached_membership") and its expiry ("membership_expired_at"), the public
// server list ("server_list") and the node choice ("selected_zone"). Read once
// when made, each key on its own; setters change memory, notify, then write.
#include <QObject>
#include <optional>
#include <string>

#include "app/foundation/pref_cache.h"
#include "app/foundation/user_cache.h"
#include "base/json.h"

namespace app {

class MembershipCache : public QObject, public UserCache {
    Q_OBJECT
public:
    explicit MembershipCache(StoreOpener openStore = {}, QObject* parent = nullptr);

    const std::optional<base::Json>& cachedMembership() const { return cachedMembership_; }
    bool hasCachedMembership() const { return cachedMembership_.has_value(); }
    const std::optional<std::string>& membershipExpiredAt() const { return membershipExpiredAt_; }
    // True when none is stored, it does not parse, or it has passed. A zone-less text is UTC.
    bool isStoredMembershipExpired() const;
    const std::optional<base::Json>& serverList() const { return serverList_; }
    const std::optional<std::string>& selectedZone() const { return selectedZone_; }

    platform::PrefWrite setCachedMembership(base::Json membership);
    platform::PrefWrite clearMembershipCache();
    platform::PrefWrite setServerList(base::Json list);
    platform::PrefWrite setSelectedZone(std::optional<std::string> zone);
    // The server list, the node choice and the membership, in this order.
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();

private:
    PrefAccess prefs_;
    std::optional<base::Json> cachedMembership_;
    std::optional<std::string> membershipExpiredAt_;
    std::optional<base::Json> serverList_;
    std::optional<std::string> selectedZone_;
};

}  // namespace app
