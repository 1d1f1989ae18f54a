#pragma once
// What the referral part of the wallet keeps in the preference store: the public
// referral rule ("cached_referral_rules") and the user's downline, commission
// statistics and commission history ("cached_downline_data",
// "cached_commission_stats", "cached_commission_history"). Read once when made;
// setters change memory, notify, then write.
#include <QObject>
#include <optional>

#include "app/foundation/pref_cache.h"
#include "app/foundation/user_cache.h"
#include "base/json.h"

namespace app {

class ReferralCache : public QObject, public UserCache {
    Q_OBJECT
public:
    explicit ReferralCache(StoreOpener openStore = {}, QObject* parent = nullptr);

    const std::optional<base::Json>& cachedReferralRules() const { return cachedReferralRules_; }
    const std::optional<base::Json>& cachedDownlineData() const { return cachedDownlineData_; }
    const std::optional<base::Json>& cachedCommissionStats() const { return cachedCommissionStats_; }
    const std::optional<base::Json>& cachedCommissionHistory() const { return cachedCommissionHistory_; }
    // A history with at least one record.
    bool hasCachedCommissionHistory() const;

    platform::PrefWrite setCachedReferralRules(base::Json rules);
    platform::PrefWrite setCachedDownlineData(base::Json data);
    platform::PrefWrite setCachedCommissionStats(base::Json stats);
    platform::PrefWrite setCachedCommissionHistory(base::Json list);
    // Referral and commission data belongs to the account: the next account must not see it.
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();

private:
    platform::PrefWrite set(std::optional<base::Json>& field, const char* key, base::Json value);
    platform::PrefWrite drop(std::optional<base::Json>& field, const char* key);

    PrefAccess prefs_;
    std::optional<base::Json> cachedReferralRules_;
    std::optional<base::Json> cachedDownlineData_;
    std::optional<base::Json> cachedCommissionStats_;
    std::optional<base::Json> cachedCommissionHistory_;
};

}  // namespace app
