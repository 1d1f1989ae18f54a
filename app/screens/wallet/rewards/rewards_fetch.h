#pragma once
// The signed-in user's rewards answers from ApiService, each a map
// {code, message, data} that never fails.
//
// The commission, affiliate and downline fetches share one fetch time with the
// session's membership load (ApiService::markAuthDataFetched): within 300 s of
// any success of them, the commission fetches (unforced) and the affiliate fetch
// answer their last good answer without a request. When the backend limits the
// rate they answer 429 with that last good data; a failure on the way answers
// 500 with it. The wallet fetches keep nothing and always ask.
#include <QCoro/QCoroTask>
#include <cstdint>

#include "base/json.h"

namespace app {

class ApiService;

// GET /commission; data: CommissionStats.
QCoro::Task<base::Json> fetchCommissionStats(ApiService& service, bool force = false);
// POST /commission; data: CommissionHistory.
QCoro::Task<base::Json> fetchCommissionHistory(ApiService& service, bool force = false);
// GET /affiliate; data: AffiliateInfo.
QCoro::Task<base::Json> fetchAffiliateInfo(ApiService& service);
// POST /affiliate {"depth"}; data: Downline. Never answered from the kept copy,
// but each success renews the shared fetch time.
QCoro::Task<base::Json> fetchDownline(ApiService& service, std::int64_t depth);

// GET /wallet; data {"id", "balance", "held_balance", "clearing_balance",
// "available_balance", "next_available_at", "currency", "status"}.
QCoro::Task<base::Json> fetchWalletInfo(ApiService& service);
// POST /wallet; data {"wallet_id", "balance", "currency", "transactions"}.
QCoro::Task<base::Json> fetchWalletTransactions(ApiService& service);

// The screens' forms of the family: a code-0 answer with the area's own message,
// anything else with its code and message and no data (so a rate-limited answer
// reaches the screens without the kept figures).
QCoro::Task<base::Json> getCommissionStats(ApiService& service, bool force = false);
QCoro::Task<base::Json> getCommissionHistory(ApiService& service, bool force = false);
QCoro::Task<base::Json> getReferralCode(ApiService& service);
QCoro::Task<base::Json> getDownline(ApiService& service, std::int64_t depth);

}  // namespace app
