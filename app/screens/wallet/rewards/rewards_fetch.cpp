/*
 * Fetches the user's commission, affiliate, downline and wallet data and turns each outcome into
 * an answer map of code, message and data. Two templates do the work: fetchFamilyMember, which
 * stores good answers in the ApiService and falls back on them, and fetchWalletAnswer, which keeps
 * nothing. Both load the session first, then apply its token, then send the request, and turn an
 * exception raised on the way into a code 500 answer. The get functions wrap the family fetches
 * and replace the texts for the screens.
 */
#include "app/screens/wallet/rewards/rewards_fetch.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

// The client is passed in when the call is made, which is after the session token has been
// applied.
template <typename T>
using Call = std::function<QCoro::Task<ApiResponse<T>>(RootClient&)>;

// The slot serves both for reuse and as the fallback after a failure, so a member with reuse off
// still has its answers kept.
struct Member {
    KeptAnswer slot;
    bool reuse;           // a fresh kept answer is answered without a request
    const char* failure;  // "Failed to fetch commission stats: "
};

// A missing "data" becomes null, so the answer built from it has the same shape either way.
base::Json dataOf(const base::Json& answer) { return answer.value("data", base::Json(nullptr)); }

// The rules the commission, affiliate and downline fetches share.
template <typename T>
QCoro::Task<base::Json> fetchFamilyMember(ApiService& service, Member member, Call<T> call) {
    // Freshness is asked of the service, not of the slot, so another member's fetch may have made
    // it true; the slot must therefore be filled as well.
    if (member.reuse && service.isAuthDataFresh() && service.keptAnswer(member.slot)) {
        // A copy: co_return moves from a non-const lvalue, which would empty the kept answer.
        base::Json kept = *service.keptAnswer(member.slot);
        co_return kept;
    }
    // The service can be destroyed during either wait. The check after each one throws into the
    // handlers below, so the caller gets a code 500 answer instead of an access to a dead object.
    QPointer<ApiService> self(&service);
    std::optional<std::string> failure;
    try {
        co_await service.ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        service.applySessionToken();
        if (!service.sessionToken()) co_return answerMap(401, "Authentication required");
        ApiResponse<T> response = co_await call(service.rootClient());
        if (!self) throw StateError("ApiService disposed");
        const std::optional<base::Json>& kept = service.keptAnswer(member.slot);
        // The answer keeps code 429 but carries the last good data. With nothing kept, the
        // response passes on below with its own code and message.
        if (response.isRateLimited() && kept) co_return answerMap(429, kRateLimitedText, dataOf(*kept));
        base::Json answer = answerMap(response.code, response.message,
                                      response.data ? response.data->toJson() : base::Json(nullptr));
        // Only a success replaces the kept answer, so a failed response leaves the last good one
        // in place for later fallbacks.
        if (response.code == 0) {
            service.keepAnswer(member.slot, answer);
            service.markAuthDataFetched();
        }
        co_return answer;
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    } catch (...) {
        failure = "Unknown error";
    }
    // The reference may dangle by now, so self is tested before the service is touched. With a
    // kept answer, an error text "timeout" for the stats gives "Failed to fetch commission stats:
    // timeout. Using cached data."
    const std::optional<base::Json> kept =
        self ? service.keptAnswer(member.slot) : std::optional<base::Json>();
    if (kept) co_return answerMap(500, member.failure + *failure + ". Using cached data.", dataOf(*kept));
    co_return answerMap(500, member.failure + *failure);
}

// The screens' form of a family answer.
base::Json rewrapped(const base::Json& answer, const char* successText, const char* fallbackText) {
    const std::int64_t code = answer.value("code", std::int64_t{500});
    if (code == 0) return answerMap(0, successText, answer.value("data", base::Json(nullptr)));
    const std::string message = answer.value("message", std::string());
    return answerMap(code, message.empty() ? fallbackText : message);
}

// The data function runs only for a response with code 0 and a payload, so it need not handle an
// absent one.
template <typename T>
struct WalletCall {
    const char* failureText;  // "Failed to get wallet info"
    const char* successText;
    std::function<base::Json(const T&)> data;
};

template <typename T>
QCoro::Task<base::Json> fetchWalletAnswer(ApiService& service, WalletCall<T> how, Call<T> call) {
    QPointer<ApiService> self(&service);
    std::optional<std::string> failure;
    try {
        co_await service.ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        service.applySessionToken();
        if (!service.sessionToken()) co_return answerMap(401, "Authentication required");
        // No check of self follows this wait, because from here on only the response and the texts
        // are used. Code that touches the service below would need one.
        ApiResponse<T> response = co_await call(service.rootClient());
        if (response.code == 0 && response.data)
            co_return answerMap(0, how.successText, how.data(*response.data));
        co_return answerMap(response.code, response.message.empty() ? how.failureText : response.message);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    } catch (...) {
        failure = "Unknown error";
    }
    // The same text serves alone when a response has no message, and here as the prefix of the
    // error's own text.
    co_return answerMap(500, std::string(how.failureText) + ": " + *failure);
}

base::Json walletInfoData(const WalletInfo& w) {
    base::Json data = base::Json::object();
    data["id"] = w.id;
    data["balance"] = w.balance;
    data["held_balance"] = w.heldBalance;
    // The held balance goes out under two keys, so a change to one must reach the other.
    data["clearing_balance"] = w.heldBalance;
    data["available_balance"] = w.availableBalance;
    // The key is present even without a time, as null.
    data["next_available_at"] =
        w.nextAvailableAt ? base::Json(w.nextAvailableAt->toIso8601()) : base::Json(nullptr);
    data["currency"] = w.currency;
    data["status"] = w.status;
    return data;
}

base::Json walletTransactionsData(const WalletTransactions& t) {
    base::Json data = base::Json::object();
    data["wallet_id"] = t.walletId;
    data["balance"] = t.balance;
    data["currency"] = t.currency;
    // Set to an array before the loop, so a wallet without transactions gives an empty list and
    // not a missing key.
    data["transactions"] = base::Json::array();
    for (const base::Json& item : t.transactions) data["transactions"].push_back(item);
    return data;
}

}  // namespace

// Forcing only turns off reuse. If the forced request throws or is rate limited, the kept answer
// still supplies the data.
QCoro::Task<base::Json> fetchCommissionStats(ApiService& service, bool force) {
    Call<CommissionStats> call = [](RootClient& client) {
        return CommissionApi(client).fetchCommissionSummary();
    };
    const Member member{KeptAnswer::commissionStats, !force, "Failed to fetch commission stats: "};
    base::Json answer = co_await fetchFamilyMember(service, member, std::move(call));
    co_return answer;
}

QCoro::Task<base::Json> fetchCommissionHistory(ApiService& service, bool force) {
    Call<CommissionHistory> call = [](RootClient& client) {
        return CommissionApi(client).fetchCommissionRecords();
    };
    const Member member{KeptAnswer::commissionHistory, !force, "Failed to fetch commission history: "};
    base::Json answer = co_await fetchFamilyMember(service, member, std::move(call));
    co_return answer;
}

// There is no way to force this one: while the service's data is fresh and an affiliate answer is
// kept, no request is sent.
QCoro::Task<base::Json> fetchAffiliateInfo(ApiService& service) {
    Call<AffiliateInfo> call = [](RootClient& client) { return AffiliateApi(client).fetchAffiliateRecord(); };
    const Member member{KeptAnswer::affiliate, true, "Failed to fetch affiliate info: "};
    base::Json answer = co_await fetchFamilyMember(service, member, std::move(call));
    co_return answer;
}

// The slot does not record the depth, so a kept tree may belong to another one. With reuse off it
// is used only when the request throws or is rate limited.
QCoro::Task<base::Json> fetchDownline(ApiService& service, std::int64_t depth) {
    Call<Downline> call = [depth](RootClient& client) {
        return AffiliateApi(client).fetchDownlineTree(depth);
    };
    const Member member{KeptAnswer::downline, false, "Failed to fetch affiliate downline: "};
    base::Json answer = co_await fetchFamilyMember(service, member, std::move(call));
    co_return answer;
}

// Nothing is kept for the wallet, so a failure leaves the caller without a balance rather than
// with an old one.
QCoro::Task<base::Json> fetchWalletInfo(ApiService& service) {
    Call<WalletInfo> call = [](RootClient& client) { return WalletApi(client).fetchWallet(); };
    WalletCall<WalletInfo> how{"Failed to get wallet info", "Wallet info retrieved", &walletInfoData};
    base::Json answer = co_await fetchWalletAnswer(service, std::move(how), std::move(call));
    co_return answer;
}

QCoro::Task<base::Json> fetchWalletTransactions(ApiService& service) {
    Call<WalletTransactions> call = [](RootClient& client) {
        return WalletApi(client).fetchWalletMovements();
    };
    WalletCall<WalletTransactions> how{"Failed to get transactions", "Transactions retrieved",
                                       &walletTransactionsData};
    base::Json answer = co_await fetchWalletAnswer(service, std::move(how), std::move(call));
    co_return answer;
}

QCoro::Task<base::Json> getCommissionStats(ApiService& service, bool force) {
    const base::Json answer = co_await fetchCommissionStats(service, force);
    co_return rewrapped(answer, "Commission stats retrieved", "Failed to get commission stats");
}

QCoro::Task<base::Json> getCommissionHistory(ApiService& service, bool force) {
    const base::Json answer = co_await fetchCommissionHistory(service, force);
    co_return rewrapped(answer, "Commission history retrieved", "Failed to get commission history");
}

// The data is the whole affiliate record, not the code alone; the caller picks the code out of it.
QCoro::Task<base::Json> getReferralCode(ApiService& service) {
    const base::Json answer = co_await fetchAffiliateInfo(service);
    co_return rewrapped(answer, "Referral code retrieved", "Failed to get referral code");
}

QCoro::Task<base::Json> getDownline(ApiService& service, std::int64_t depth) {
    const base::Json answer = co_await fetchDownline(service, depth);
    co_return rewrapped(answer, "Downline data retrieved", "Failed to get downline data");
}

}  // namespace app
