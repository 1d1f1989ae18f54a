// The commission figures of the referral programme: totals and single records,
// shown from the app-state cache at once and replaced when the backend answers.
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/rewards/rewards_fetch.h"
#include "app/screens/wallet/wallet_data.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kCommissionOperationsTag = "WalletData";

// A reply without "code" reads as -1 and so counts as failed; a "data" of null counts as no data.
// contains() is asked before the lookup, so the const map is not indexed with an absent key.
bool commissionAnsweredWithData(const base::Json& answer) {
    return answer.value("code", std::int64_t{-1}) == 0 && answer.contains("data") &&
           !answer["data"].is_null();
}

// A failed write is logged and nothing more: the figures just taken stay in memory and the load
// goes on.
void logFailedWrite(const platform::PrefWrite& written, const char* what) {
    if (!written)
        base::logWarning(kCommissionOperationsTag, std::string(what) + " not cached: " + written.error());
}

// Gives loadCommissions' conditional a second arm of the same task type, for when the object is
// gone.
QCoro::Task<bool> commissionReadyFalse() { co_return false; }

}  // namespace

// Fetches the stats, then the history, one after the other. The result is true when at least one
// of them answered with data, so a refused history after good stats still gives true.
QCoro::Task<bool> WalletData::loadCommissionSteps(bool force) {
    QPointer<WalletData> self(this);
    if (!service_) co_return false;
    bool taken = false;
    const base::Json stats = co_await getCommissionStats(*service_, force);
    // The object may have been destroyed while the request was out, so no member may be touched
    // before this test.
    if (!self) co_return false;
    if (commissionAnsweredWithData(stats)) {
        if (!stats["data"].is_object()) throw AppException("the commission stats are not a map");
        referral_.commissionStats = stats["data"];
        if (cache_)
            logFailedWrite(cache_->setCachedCommissionStats(referral_.commissionStats), "commission stats");
        taken = true;
    }
    // Asked again because service_ may have changed during the wait; stats already taken still
    // count.
    if (!service_) co_return taken;
    const base::Json history = co_await getCommissionHistory(*service_, force);
    if (!self) co_return false;
    if (commissionAnsweredWithData(history)) {
        // A reply without "commissions" counts as an empty list and clears the shown history.
        const base::Json& list = history["data"].value("commissions", base::Json::array());
        if (!list.is_array()) throw AppException("the commissions are not a list");
        base::Json records = base::Json::array();
        for (const base::Json& item : list) {
            if (!item.is_object()) throw AppException("a commission is not a map");
            records.push_back(item);
        }
        // Assigned only after each record has passed the check, so a bad record throws with the
        // former history still in place. Stats taken above are kept.
        referral_.commissionHistory = std::move(records);
        if (cache_)
            logFailedWrite(cache_->setCachedCommissionHistory(referral_.commissionHistory),
                           "commission history");
        taken = true;
    }
    co_return taken;
}

// Unless forced, puts cached figures on the page first and then asks the backend.
QCoro::Task<void> WalletData::loadCommissions(bool force) {
    QPointer<WalletData> self(this);
    if (!force && cache_) {
        const auto& stats = cache_->cachedCommissionStats();
        // The cache fills only an empty field, so an older copy never replaces figures already in
        // memory.
        if (stats && stats->is_object() && referral_.commissionStats.empty()) {
            referral_.commissionStats = *stats;
            notify();
        }
        if (cache_->hasCachedCommissionHistory() && referral_.commissionHistory.empty()) {
            referral_.commissionHistory = *cache_->cachedCommissionHistory();
            notify();
        }
    }
    // A plain lambda that returns the member's task; it holds a QPointer, so a run after the
    // object's end yields false.
    std::function<QCoro::Task<bool>()> action = [self, force]() {
        return self ? self->loadCommissionSteps(force) : commissionReadyFalse();
    };
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), nullptr);
    if (!self) co_return;
    if (!result.success && api_) api_->setLastError(result.error);
    // Sent after success and failure alike, so the page also redraws when only the last error
    // changed.
    notify();
}

// Updates the figures in memory alone, with no cache write and no notify(). Data that is not a map
// is ignored here, where loadCommissionSteps throws.
QCoro::Task<void> WalletData::loadCommissionStats() {
    QPointer<WalletData> self(this);
    if (!service_) co_return;
    const base::Json stats = co_await getCommissionStats(*service_);
    if (!self) co_return;
    if (commissionAnsweredWithData(stats) && stats["data"].is_object())
        referral_.commissionStats = stats["data"];
}

}  // namespace app
