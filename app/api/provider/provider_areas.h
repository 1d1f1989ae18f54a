#pragma once
// What the provider reaches of the areas whose data lives with their screens
// (shop, wallet, support, account). The app entry makes those objects and hands
// them over; the provider keeps its operations and properties and forwards.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/user_cache.h"
#include "base/json.h"

namespace app {

// The shop's loads of the public-data refresh and of the landing page.
class ShopLoads {
public:
    virtual ~ShopLoads() = default;
    // Each answers whether it got an answer with code 0; none fails.
    virtual QCoro::Task<bool> loadProducts() = 0;
    virtual QCoro::Task<bool> refreshBonusList() = 0;
    virtual QCoro::Task<bool> loadLegalDocuments(bool force) = 0;
    // The stored legal documents; none when nothing readable is stored.
    virtual std::optional<base::Json> cachedLegalDocuments() const = 0;
    // The plans and the bonuses, each from memory, else the cache, else fetched.
    virtual QCoro::Task<void> loadShopData() = 0;
};

// The wallet's part of the provider: the referral rule of the public-data
// refresh, the balance parts the provider's properties show and the user's
// referral code the account page shows.
class WalletLoads {
public:
    virtual ~WalletLoads() = default;
    virtual QCoro::Task<bool> loadReferralRules(bool force) = 0;
    virtual std::int64_t heldBalance() const = 0;       // cents
    virtual std::int64_t availableBalance() const = 0;  // cents
    virtual std::string walletId() const = 0;
    virtual std::string referralCode() const = 0;
};

// An area's in-memory data of the signed-in user.
class UserData {
public:
    virtual ~UserData() = default;
    // Empties what belongs to the user; does not notify.
    virtual void resetUserData() = 0;
};

// Every pointer may be none; each object must outlive the provider.
struct ProviderAreas {
    ShopLoads* shop = nullptr;
    WalletLoads* wallet = nullptr;
    // Emptied after a sign-out, in this order.
    std::vector<UserData*> userData;
    // Cleared at a sign-out, in this order; the first failure stops the rest.
    std::vector<UserCache*> userCaches;
};

}  // namespace app
