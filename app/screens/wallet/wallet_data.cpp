#include "app/screens/wallet/wallet_data.h"

#include "app/api/models/model_reader.h"
#include "app/api/provider/api_provider.h"
#include "app/api/provider/public_data_operations.h"
#include "app/api/service/api_service.h"
#include "app/screens/wallet/referral_cache.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

bool succeeded(const base::Json& answer) { return answer.value("code", std::int64_t{-1}) == 0; }

base::Json objectsOf(const base::Json& list) {
    base::Json out = base::Json::array();
    if (list.is_array())
        for (const base::Json& item : list) out.push_back(item.is_object() ? item : base::Json::object());
    return out;
}

// A number as a real; anything else raises a type failure.
double toReal(const base::Json& value) {
    if (!value.is_number()) throwTypeFailure("a rate is not a number");
    return value.get<double>();
}

}  // namespace

WalletData::WalletData(ApiService& service, ApiProvider* api, ReferralCache* cache, QObject* parent)
    : QObject(parent), service_(&service), api_(api), cache_(cache) {}

void WalletData::resetUserData() {
    std::vector<std::string> shortDomains = std::move(referral_.shortDomains);
    wallet_ = WalletState{};
    referral_ = ReferralState{};
    referral_.shortDomains = std::move(shortDomains);
}

void WalletData::applyReferralRule(const base::Json& rule) {
    std::vector<double> rates;
    if (auto it = rule.find("first_commission_rates"); it != rule.end() && it->is_array())
        for (const base::Json& rate : *it) rates.push_back(toReal(rate));  // a non-number fails the load
    auto rewards = rule.find("rewards");
    referral_.rewardTiers = rewards != rule.end() ? objectsOf(*rewards) : base::Json::array();
    auto payout = rule.find("payout");
    referral_.payoutConfig = payout != rule.end() && payout->is_object() ? *payout : base::Json::object();
    referral_.commissionRates = std::move(rates);
    auto offset = rule.find("server_count_offset");
    if (api_) api_->setServerCountOffset(offset != rule.end() && offset->is_number_integer() ? offset->get<std::int64_t>() : 50);
}

QCoro::Task<bool> WalletData::loadReferralRules(bool force) {
    QPointer<WalletData> self(this);
    if (!force && cache_ && cache_->cachedReferralRules() && cache_->cachedReferralRules()->is_object()) {
        try {
            applyReferralRule(*cache_->cachedReferralRules());
            if (api_) {
                api_->notifyListeners();
                api_->requestPublicDataRefresh();
            }
            co_return true;
        } catch (const std::exception& e) {
            base::logWarning(kTag, std::string("cached referral rule unreadable: ") + e.what());
        }
    }
    if (!service_) co_return false;
    const base::Json answer = co_await getReferralRule(*service_);
    if (!self || !succeeded(answer) || !answer["data"].is_object()) co_return false;
    try {
        applyReferralRule(answer["data"]);
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("referral rule unreadable: ") + e.what());
        co_return false;
    }
    if (cache_) {
        const auto written = cache_->setCachedReferralRules(answer["data"]);
        if (!written) base::logWarning(kTag, std::string("referral rule not cached: ") + written.error());
    }
    if (api_) api_->notifyListeners();
    co_return true;
}

}  // namespace app
