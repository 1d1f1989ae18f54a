// The loads of the public-data refresh that live with their areas: plans,
// bonuses and legal documents with the shop, the referral rule with the wallet.
#include "app/api/provider/api_provider.h"

namespace app {

QCoro::Task<bool> ApiProvider::loadProducts() {
    if (!areas_.shop) co_return false;
    const bool loaded = co_await areas_.shop->loadProducts();
    co_return loaded;
}

QCoro::Task<bool> ApiProvider::refreshBonusList() {
    if (!areas_.shop) co_return false;
    const bool loaded = co_await areas_.shop->refreshBonusList();
    co_return loaded;
}

QCoro::Task<bool> ApiProvider::loadReferralRules(bool force) {
    if (!areas_.wallet) co_return false;
    const bool loaded = co_await areas_.wallet->loadReferralRules(force);
    co_return loaded;
}

QCoro::Task<bool> ApiProvider::loadLegalDocuments(bool force) {
    if (!areas_.shop) co_return false;
    const bool loaded = co_await areas_.shop->loadLegalDocuments(force);
    co_return loaded;
}

}  // namespace app
