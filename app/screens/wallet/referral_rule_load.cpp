// The public referral rule's reward tiers, payout settings, first-payment rates
// and the node picker's server count offset, from the app-state cache or the
// backend.
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/service/referral_rule_fetch.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/wallet_data.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "WalletData";

// The guarded action below is a plain lambda, not a coroutine, so both branches of its conditional
// must yield a task; this one stands in when the wallet is gone.
QCoro::Task<bool> ruleReadyFalse() { co_return false; }

}  // namespace

// Cached and fetched rules both end here, so the two paths set the same values. The offset goes to
// the API provider, not into the referral state.
void WalletData::takeRule(const ReferralRuleParse& parse) {
    referral_.rewardTiers = parse.rewardTiers;
    referral_.payoutConfig = parse.payoutConfig;
    referral_.commissionRates = parse.firstCommissionRates;
    if (api_) api_->setServerCountOffset(parse.serverCountOffset);
}

QCoro::Task<bool> WalletData::applyReferralRule(bool force) {
    QPointer<WalletData> self(this);
    if (!service_) co_return false;
    const base::Json answer = co_await fetchReferralRule(*service_, force);
    if (!self) co_return false;
    // A missing code reads as -1 and so counts as a failure.
    if (answer.value("code", std::int64_t{-1}) != 0 || !answer.contains("data") || answer["data"].is_null())
        co_return false;
    // Parsed whole before anything is taken: a rule that fails half-way changes nothing.
    const ReferralRuleParse parse = parseReferralRule(answer["data"]);
    takeRule(parse);
    // A rule without tiers is still applied and still answers true, but leaves the cache alone. A
    // failed cache write is only logged.
    if (cache_ && !parse.rewardTiers.empty()) {
        const auto written = cache_->setCachedReferralRules(parse.toCacheJson());
        if (!written) base::logWarning(kTag, "referral rule not cached: " + written.error());
    }
    co_return true;
}

QCoro::Task<bool> WalletData::loadReferralRules(bool force) {
    QPointer<WalletData> self(this);
    if (!force && cache_ && cache_->cachedReferralRules()) {
        bool taken = false;
        // The cached form is parsed before takeRule runs, so an unreadable one changes nothing and
        // the load falls through to the backend. The flag keeps the stats load outside this try,
        // where its errors would pass for a bad cache.
        try {
            takeRule(ReferralRuleParse::fromCacheJson(*cache_->cachedReferralRules()));
            taken = true;
        } catch (const std::exception& e) {
            base::logWarning(kTag, std::string("cached referral rule unreadable: ") + e.what());
        }
        if (taken) {
            co_await loadCommissionStats();
            if (!self) co_return false;
            notify();
            if (api_) api_->requestPublicDataRefresh();
            co_return true;
        }
    }
    std::function<QCoro::Task<bool>()> action = [self, force]() {
        return self ? self->applyReferralRule(force) : ruleReadyFalse();
    };
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), nullptr);
    if (!self) co_return false;
    if (!result.success && !force && api_) api_->setLastError(result.error);
    // The stats are loaded whether or not the rule was.
    co_await loadCommissionStats();
    if (!self) co_return false;
    notify();
    // applyReferralRule answers false without throwing when the code is not 0, so success alone
    // does not mean a rule was taken.
    co_return result.success&& result.value.value_or(false);
}

}  // namespace app
