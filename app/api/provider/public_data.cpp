// The loads of the public-data refresh: plans, bonuses, referral rule, legal documents.
#include "app/api/provider/api_provider.h"

#include "app/api/provider/provider_items.h"
#include "app/api/provider/public_data_operations.h"
#include "app/foundation/settings_store.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

bool succeeded(const base::Json& answer) { return answer.value("code", std::int64_t{-1}) == 0; }

base::Json objectsOf(const base::Json& list) {
    base::Json out = base::Json::array();
    if (list.is_array())
        for (const base::Json& item : list) out.push_back(asJsonObject(item));
    return out;
}

void logFailedWrite(const platform::PrefWrite& written, const char* what) {
    if (!written) base::logWarning(kTag, std::string(what) + " not cached: " + written.error());
}

}  // namespace

QCoro::Task<bool> ApiProvider::loadProducts() {
    QPointer<ApiProvider> self(this);
    const base::Json answer = co_await getProducts(*service_);
    if (!self || !succeeded(answer)) co_return false;
    fields_.products = objectsOf(answer["data"]);
    if (settings_) logFailedWrite(settings_->setCachedProducts(fields_.products), "plans");
    emit changed();
    co_return true;
}

QCoro::Task<bool> ApiProvider::refreshBonusList() {
    QPointer<ApiProvider> self(this);
    const base::Json answer = co_await getBonuses(*service_, hasSession());
    if (!self || !succeeded(answer)) co_return false;
    fields_.bonuses = objectsOf(answer["data"]);
    if (settings_) logFailedWrite(settings_->setCachedBonuses(fields_.bonuses), "bonuses");
    emit changed();
    co_return true;
}

void ApiProvider::applyReferralRule(const base::Json& rule) {
    std::vector<double> rates;
    if (auto it = rule.find("first_commission_rates"); it != rule.end() && it->is_array())
        for (const base::Json& rate : *it) rates.push_back(toReal(rate));  // a non-number fails the load
    auto rewards = rule.find("rewards");
    fields_.rewardTiers = rewards != rule.end() ? objectsOf(*rewards) : base::Json::array();
    auto payout = rule.find("payout");
    fields_.payoutConfig = payout != rule.end() && payout->is_object() ? *payout : base::Json::object();
    fields_.commissionRates = std::move(rates);
    auto offset = rule.find("server_count_offset");
    fields_.serverCountOffset = offset != rule.end() && offset->is_number_integer() ? offset->get<std::int64_t>() : 50;
}

QCoro::Task<bool> ApiProvider::loadReferralRules(bool force) {
    QPointer<ApiProvider> self(this);
    if (!force && settings_ && settings_->cachedReferralRules() && settings_->cachedReferralRules()->is_object()) {
        try {
            applyReferralRule(*settings_->cachedReferralRules());
            emit changed();
            requestPublicDataRefresh();
            co_return true;
        } catch (const std::exception& e) {
            base::logWarning(kTag, std::string("cached referral rule unreadable: ") + e.what());
        }
    }
    const base::Json answer = co_await getReferralRule(*service_);
    if (!self || !succeeded(answer) || !answer["data"].is_object()) co_return false;
    try {
        applyReferralRule(answer["data"]);
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("referral rule unreadable: ") + e.what());
        co_return false;
    }
    if (settings_) logFailedWrite(settings_->setCachedReferralRules(answer["data"]), "referral rule");
    emit changed();
    co_return true;
}

QCoro::Task<bool> ApiProvider::loadLegalDocuments(bool force) {
    QPointer<ApiProvider> self(this);
    if (!force && settings_ && settings_->readCachedLegalDocuments()) {
        requestPublicDataRefresh();
        co_return true;
    }
    const base::Json answer = co_await getLegalDocument(*service_);
    if (!self || !succeeded(answer) || answer["data"].is_null()) co_return false;
    if (settings_) settings_->saveLegalDocuments(base::Json::array({answer["data"]}));
    co_return true;
}

}  // namespace app
