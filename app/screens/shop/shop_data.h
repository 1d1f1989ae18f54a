#pragma once
// The shop's data and its loads: the plans, the bonuses and the legal documents
// of the public-data refresh (each cached in the ShopCache), and the user's
// orders as the session publishes them. Every change is announced through the
// API provider, the notifier the screens observe; a sign-out empties the
// user's part. The app entry makes one for the process.
#include "app/api/provider/provider_areas.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/shop/shop_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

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

    // Each answers whether it got an answer with code 0 with readable items; none fails.
    QCoro::Task<bool> loadProducts() override;
    QCoro::Task<bool> refreshBonusList() override;
    // Unforced, a stored copy answers at once and asks for a refresh behind it.
    QCoro::Task<bool> loadLegalDocuments(bool force = false) override;
    std::optional<base::Json> cachedLegalDocuments() const override {
        return cache_ ? cache_->readCachedLegalDocuments() : std::nullopt;
    }
    // The plans and the bonuses, each from memory, else the cache, else fetched;
    // the two fetches in parallel. Listeners are told once at the end.
    QCoro::Task<void> loadShopData() override;

    // Empties the user's part (orders, bonus flags) and the lists; does not notify.
    void resetUserData() override;

private:
    void notify();

    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
    QPointer<ShopCache> cache_;
    ShopState state_;
};

}  // namespace app
