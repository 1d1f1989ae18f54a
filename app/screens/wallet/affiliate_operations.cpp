// The user's referral code and tier, the downline level by level, and the
// referral short domains of the public rule.
#include <QString>

#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/service/referral_rule_fetch.h"
#include "app/screens/wallet/referral/downline_figures.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/rewards/rewards_fetch.h"
#include "app/screens/wallet/wallet_data.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kAffiliateOperationsTag = "WalletData";

bool affiliateAnsweredWithData(const base::Json& answer) {
    return answer.value("code", std::int64_t{-1}) == 0 && answer.contains("data") &&
           !answer["data"].is_null();
}

QCoro::Task<bool> readyFalse() { co_return false; }

}  // namespace

std::optional<std::string> WalletData::userReferralCode() const {
    if (!api_ || !api_->user() || !api_->user()->is_object()) return std::nullopt;
    auto it = api_->user()->find("referral_code");
    if (it == api_->user()->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

QCoro::Task<bool> WalletData::loadReferralCodeSteps() {
    QPointer<WalletData> self(this);
    if (!service_) co_return false;
    const base::Json answer = co_await getReferralCode(*service_);
    if (!self) co_return false;
    if (affiliateAnsweredWithData(answer)) {
        const base::Json& data = answer["data"];
        if (!data.contains("code") || !data["code"].is_string()) throw AppException("\"code\" is not a text");
        if (!data.contains("tier") || !data["tier"].is_number_integer())
            throw AppException("\"tier\" is not a number");
        referral_.referralCode = data["code"].get<std::string>();
        referral_.referralTier = data["tier"].get<std::int64_t>();
        co_return true;
    }
    if (auto code = userReferralCode()) {
        referral_.referralCode = *code;
        co_return true;
    }
    throw AppException("Failed to load referral code");
}

QCoro::Task<void> WalletData::loadReferralCode() {
    QPointer<WalletData> self(this);
    QPointer<ApiProvider> api = api_;
    std::function<void(bool)> busy = [api](bool on) {
        if (api) api->setLoadingFlag(on);
    };
    std::function<QCoro::Task<bool>()> action = [self]() {
        return self ? self->loadReferralCodeSteps() : readyFalse();
    };
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self) co_return;
    if (!result.success) {
        if (auto code = userReferralCode()) {
            referral_.referralCode = *code;
        } else if (api_) {
            api_->setLastError(result.error);
        }
    }
    notify();
}

QCoro::Task<bool> WalletData::loadDownlineSteps() {
    QPointer<WalletData> self(this);
    if (api_) api_->setLastError(std::nullopt);
    if (!service_) co_return false;
    const base::Json answer = co_await getDownline(*service_, referral_.referralTier);
    if (!self) co_return false;
    if (!affiliateAnsweredWithData(answer)) co_return false;
    if (!answer["data"].is_object()) throw AppException("the downline is not a map");
    referral_.downline = answer["data"];
    if (cache_) {
        const auto written = cache_->setCachedDownlineData(referral_.downline);
        if (!written) base::logWarning(kAffiliateOperationsTag, "downline not cached: " + written.error());
    }
    co_return true;
}

QCoro::Task<void> WalletData::loadDownline() {
    QPointer<WalletData> self(this);
    if (cache_ && cache_->cachedDownlineData() && cache_->cachedDownlineData()->is_object() &&
        referral_.downline.empty()) {
        referral_.downline = *cache_->cachedDownlineData();
        notify();
    }
    std::function<QCoro::Task<bool>()> action = [self]() {
        return self ? self->loadDownlineSteps() : readyFalse();
    };
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), nullptr);
    if (!self) co_return;
    if (!result.success && api_) api_->setLastError(result.error);
    notify();
}

QCoro::Task<void> WalletData::refreshShortDomains() {
    QPointer<WalletData> self(this);
    if (!service_) co_return;
    try {
        const base::Json answer = co_await fetchReferralRule(*service_);
        if (!self || !affiliateAnsweredWithData(answer)) co_return;
        const base::Json& data = answer["data"];
        const base::Json& rule = data.contains("rule") ? data["rule"] : data;
        if (!rule.is_object()) co_return;
        std::vector<std::string> domains =
            parseShortDomains(rule.value("referral_short_domains", base::Json(nullptr)));
        if (domains == referral_.shortDomains) co_return;
        referral_.shortDomains = std::move(domains);
        notify();
    } catch (const std::exception&) {
        // A rule that cannot be read leaves the kept domains.
    }
}

std::string WalletData::referralCodeText() const {
    if (!referral_.referralCode.empty()) return referral_.referralCode;
    if (auto code = userReferralCode()) return *code;
    if (api_ && api_->loading()) return "...";
    return "";
}

std::map<std::int64_t, std::int64_t> WalletData::downlineCountsByLevel() const {
    return app::downlineCountsByLevel(referral_.downline);
}

std::map<std::int64_t, std::int64_t> WalletData::newMembersThisMonth(base::UtcTime now) const {
    return app::newMembersThisMonth(referral_.downline, now);
}

}  // namespace app
