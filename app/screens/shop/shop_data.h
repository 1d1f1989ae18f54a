#pragma once
// The shop's data and its loads: the plans, the bonuses and the legal documents
// of the public-data refresh (each cached in the ShopCache), the bonus list's
// own load with its loading flag, and the user's orders as the session
// publishes them. Every change is announced through the API provider, the
// notifier the screens observe; a sign-out empties the user's part. The app
// entry makes one for the process; the shop's screens, the landing page and the
// provider's public-data refresh all load through it.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include "app/api/provider/provider_areas.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/shop/shop_state.h"

namespace app {

class ApiProvider;
class ApiService;

class ShopData : public QObject, public ShopLoads, public UserData {
    Q_OBJECT
public:
    ShopData(ApiService& service, ApiProvider* api, ShopCache* cache, QObject* parent = nullptr);

    const ShopState& state() const { return state_; }
    ShopState& state() { return state_; }
    ShopCache* cache() const { return cache_.data(); }
    ApiService* service() const;

    // ---- plans ----
    // Takes the backend's list only from an answer with code 0, status
    // "success" and data whose items are all objects; anything else keeps the
    // plans and their cache and tells nobody. A non-empty list is cached.
    // Answers whether the list was taken.
    QCoro::Task<bool> loadProducts() override;
    // Plans and bonuses each from memory, else the cache, else the backend (the
    // two fetches side by side); when either was already there, a throttled
    // public-data refresh follows.
    QCoro::Task<void> loadShopData() override;

    // ---- bonuses ----
    // Raises the loading flag; any failure empties the list. Only a signed-out
    // user's list is cached here. `force` is accepted and changes nothing.
    QCoro::Task<void> loadBonuses(bool force = false);
    // Only an answer with code 0 and data replaces the list; a non-empty one is
    // cached. A failure keeps the list and tells nobody.
    QCoro::Task<bool> refreshBonusList() override;

    // ---- legal documents ----
    // Unforced, a stored copy answers at once and asks for a refresh behind it.
    QCoro::Task<bool> loadLegalDocuments(bool force = false) override;
    std::optional<base::Json> cachedLegalDocuments() const override {
        return cache_ ? cache_->readCachedLegalDocuments() : std::nullopt;
    }

    // Empties the user's part (orders, bonus flags) and the lists; does not notify.
    void resetUserData() override;

    // Announces a change through the provider.
    void notify();
    // A user and a token in the session.
    bool signedIn() const;

private:
    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
    QPointer<ShopCache> cache_;
    ShopState state_;
};

}  // namespace app
