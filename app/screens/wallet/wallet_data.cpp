/*
 * Holds the wallet and referral state, empties it on reset and passes change notices to the API
 * provider while that still exists.
 */
#include "app/screens/wallet/wallet_data.h"

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/screens/wallet/referral_cache.h"

namespace app {

WalletData::WalletData(ApiService& service, ApiProvider* api, ReferralCache* cache, QObject* parent)
    : QObject(parent), service_(&service), api_(api), cache_(cache) {}

void WalletData::resetUserData() {
    // Moved out first, because the fresh ReferralState below would wipe the domains.
    std::vector<std::string> shortDomains = std::move(referral_.shortDomains);
    wallet_ = WalletState{};
    referral_ = ReferralState{};
    referral_.shortDomains = std::move(shortDomains);
}

void WalletData::notify() {
    if (api_) api_->notifyListeners();
}

}  // namespace app
