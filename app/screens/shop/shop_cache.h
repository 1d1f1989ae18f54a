#pragma once
// What the shop keeps in the preference store: the plans ("cached_products"),
// the bonuses ("cached_bonuses") and the legal documents ("legal_documents"); a
// sign-out also drops the user's bonus status ("user_bonus_status"). Read once
// when made; setters change memory, notify, then write.
#include <QObject>
#include <optional>

#include "app/foundation/pref_cache.h"
#include "app/foundation/user_cache.h"
#include "base/json.h"

namespace app {

class ShopCache : public QObject, public UserCache {
    Q_OBJECT
public:
    explicit ShopCache(StoreOpener openStore = {}, QObject* parent = nullptr);

    const std::optional<base::Json>& cachedProducts() const { return cachedProducts_; }
    const std::optional<base::Json>& cachedBonuses() const { return cachedBonuses_; }
    // A list with at least one plan.
    bool hasCachedProducts() const;

    platform::PrefWrite setCachedProducts(base::Json list);
    platform::PrefWrite setCachedBonuses(base::Json list);
    // None when absent, empty or unreadable (logged).
    std::optional<base::Json> readCachedLegalDocuments() const;
    // A failing write is logged, not passed on.
    void saveLegalDocuments(const base::Json& list);
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();

private:
    PrefAccess prefs_;
    std::optional<base::Json> cachedProducts_;
    std::optional<base::Json> cachedBonuses_;
};

}  // namespace app
