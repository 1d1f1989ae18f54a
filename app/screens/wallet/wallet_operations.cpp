// The wallet's loads: balance and transactions.
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/screens/wallet/rewards/rewards_fetch.h"
#include "app/screens/wallet/wallet_data.h"

namespace app {

namespace {

// A missing code counts as -1 and so as a refusal; data must be present and not null because the
// caller reads fields from it.
bool answeredWithData(const base::Json& answer) {
    return answer.value("code", std::int64_t{-1}) == 0 && answer.contains("data") &&
           !answer["data"].is_null();
}

// A number the wallet must hold; a value of another type fails the load.
std::int64_t cents(const base::Json& data, const char* key) {
    // An absent or null field counts as 0; a value such as 12.5 or "12" throws.
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return 0;
    if (!it->is_number_integer())
        throw AppException(std::string("\"") + key + "\" is not a whole number of cents");
    return it->get<std::int64_t>();
}

// Gives the lambda in loadWallet a task to return when the object is gone, as both branches need
// the same type.
QCoro::Task<bool> walletReadyFalse() { co_return false; }

}  // namespace

QCoro::Task<bool> WalletData::loadWalletSteps() {
    QPointer<WalletData> self(this);
    if (!service_) co_return false;
    const base::Json info = co_await fetchWalletInfo(*service_);
    if (!self) co_return false;
    if (answeredWithData(info)) {
        const base::Json& data = info["data"];
        // The fields are all read and checked before the first assignment, so a throw here leaves
        // the old balances whole.
        const std::int64_t total = cents(data, "balance");
        // clearing_balance wins whenever it is present and not null, even at 0: with
        // clearing_balance 0 and held_balance 500 the held amount is 0.
        const std::int64_t held = data.contains("clearing_balance") && !data["clearing_balance"].is_null()
                                      ? cents(data, "clearing_balance")
                                      : cents(data, "held_balance");
        const std::int64_t available = cents(data, "available_balance");
        if (!data.contains("id") || !data["id"].is_string()) throw AppException("\"id\" is not a text");
        wallet_.totalBalance = total;
        wallet_.heldBalance = held;
        wallet_.availableBalance = available;
        wallet_.walletId = data["id"].get<std::string>();
    }
    // The balances may already be stored, so losing the service at this point still counts as
    // success.
    if (!service_) co_return true;
    const base::Json movements = co_await fetchWalletTransactions(*service_);
    if (!self) co_return false;
    if (answeredWithData(movements)) {
        const base::Json& list = movements["data"].value("transactions", base::Json::array());
        // Collected apart, so one bad item keeps the old list; the balances stored above stay as
        // they are.
        base::Json kept = base::Json::array();
        for (const base::Json& item : list) {
            if (!item.is_object()) throw AppException("a transaction is not a map");
            kept.push_back(item);
        }
        wallet_.walletTransactions = std::move(kept);
    }
    co_return true;
}

QCoro::Task<void> WalletData::loadWallet() {
    QPointer<WalletData> self(this);
    QPointer<ApiProvider> api = api_;
    std::function<void(bool)> busy = [api](bool on) {
        if (api) api->setLoadingFlagOnly(on);
    };
    std::function<QCoro::Task<bool>()> action = [self]() {
        return self ? self->loadWalletSteps() : walletReadyFalse();
    };
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self || !api) co_return;
    // The bool of the steps is not looked at: a refused answer also ends in success, and a
    // throwing step is what leads here. Listeners are told either way, as the balances may have
    // changed before the throw.
    if (!result.success) api->setLastError("Failed to load wallet data");
    api->notifyListeners();
}

}  // namespace app
