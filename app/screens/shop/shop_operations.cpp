/*
 * Sends the shop's order, bonus-claim and display-price requests and stores the order list in the
 * shop's data, where the getters read it on each call. Order requests run as free coroutines that
 * throw on a refusal, and the guarded call around them turns that into a result whose error text
 * goes to the provider. The pointers to the data and the provider can go null during a wait, so
 * they are checked again before they are used. Cancelling an order and claiming a bonus both end
 * in a reload, not in a local edit of the list.
 */
#include "app/screens/shop/shop_operations.h"

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/screens/shop/display_prices.h"
#include "app/screens/shop/order_answers.h"
#include "app/screens/shop/order_presentation.h"
#include "app/screens/shop/shop_answers.h"
#include "app/screens/shop/shop_data.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kShopOperationsTag = "ApiProvider";

// Accepts two shapes of data: an object with an "orders" array, or the array itself. Another shape
// under code 0 stores an empty list, while a nonzero code throws before the stored orders are
// touched.
QCoro::Task<bool> takeOrders(ApiService* service, QPointer<ShopData> shop) {
    const base::Json answer = co_await getOrders(*service);
    if (answerCode(answer) != 0) {
        const std::string message = answer.value("message", "");
        throw AppError(message.empty() ? "Failed to load orders" : message);
    }
    const base::Json& data = answer["data"];
    base::Json list = base::Json::array();
    if (data.is_object() && data.contains("orders") && data["orders"].is_array())
        list = objectItems(data["orders"]);
    else if (data.is_array())
        list = objectItems(data);
    // The shop may be gone by the time the answer arrives; the list is then dropped and the call
    // still counts as done.
    if (shop) shop->state().orders = std::move(list);
    co_return true;
}

// Leaves the stored orders alone: the caller reloads them after a success.
QCoro::Task<bool> cancelOrderAction(ApiService* service, std::string id) {
    const base::Json answer = co_await app::cancelOrder(*service, id);
    if (answerCode(answer) != 0) {
        const std::string message = answer.value("message", "");
        throw AppError(message.empty() ? "Failed to cancel order" : message);
    }
    co_return true;
}

// The getters return references, so the fallback has to outlive the call; a temporary here would
// dangle.
const base::Json& emptyList() {
    static const base::Json empty = base::Json::array();
    return empty;
}

}  // namespace

// The service is not owned here. Without a provider the process-wide instance is used, so the
// pointer is set in either case.
ShopOperations::ShopOperations(ShopData* data, ApiProvider* api, QObject* parent)
    : QObject(parent), data_(data), api_(api), service_(api ? &api->apiService() : &ApiService::instance()) {}

const base::Json& ShopOperations::plans() const { return data_ ? data_->state().products : emptyList(); }
const base::Json& ShopOperations::bonuses() const { return data_ ? data_->state().bonuses : emptyList(); }
bool ShopOperations::isLoadingBonuses() const { return data_ && data_->state().bonusesLoading; }
const base::Json& ShopOperations::orders() const { return data_ ? data_->state().orders : emptyList(); }

const std::string& ShopOperations::orderFilter() const {
    static const std::string all = "all";
    return data_ ? data_->state().orderFilter : all;
}

base::Json ShopOperations::filteredOrders() const { return app::filteredOrders(orders(), orderFilter()); }

void ShopOperations::notify() {
    if (api_) api_->notifyListeners();
}

bool ShopOperations::signedIn() const {
    return service_->currentUser().has_value() && service_->sessionToken();
}

// An object under "rule" wins even when it lacks the prices: {"rule": {}, "display_prices": X}
// gives null, not X. X is read only when "rule" is missing or not an object.
QCoro::Task<void> ShopOperations::loadDisplayPrices() {
    QPointer<ShopOperations> self(this);
    const base::Json answer = co_await fetchPublicRuleData(*service_);
    if (!self || answerCode(answer) != 0 || !answer["data"].is_object()) co_return;
    const base::Json& data = answer["data"];
    auto rule = data.find("rule");
    const base::Json& holder = rule != data.end() && rule->is_object() ? *rule : data;
    auto prices = holder.find("display_prices");
    setDisplayPrices(prices != holder.end() ? *prices : base::Json(nullptr));
    notify();
}

// A request that throws is logged and counts as not claimed, and the reloads still run. Once the
// shop is gone they are skipped, but the claim's answer is still returned.
QCoro::Task<bool> ShopOperations::claimBonus(std::string name) {
    QPointer<ShopOperations> self(this);
    if (!signedIn()) co_return false;
    bool claimed = false;
    try {
        const base::Json answer = co_await requestBonusClaim(*service_, name);
        claimed = answerCode(answer) == 0;
    } catch (const std::exception& e) {
        base::logWarning(kShopOperationsTag, std::string("Error claiming bonus: ") + e.what());
    }
    if (!self || !data_) co_return claimed;
    co_await data_->loadBonuses(true);
    if (self && api_) co_await api_->refreshMembership();
    co_return claimed;
}

// Works on local copies of the pointers and touches no member after the wait, so it can finish
// even if this object is destroyed meanwhile.
QCoro::Task<void> ShopOperations::loadOrders(std::int64_t /*offset*/, std::int64_t /*limit*/) {
    QPointer<ApiProvider> api = api_;
    QPointer<ShopData> data = data_;
    if (!api || !data) co_return;
    ApiService* service = service_;
    // The closures only start coroutines that own their arguments: a guarded
    // call that times out leaves its work running after the closure is gone.
    std::function<QCoro::Task<bool>()> action = [service, data] { return takeOrders(service, data); };
    std::function<void(bool)> busy = [api](bool flag) {
        if (api) api->setLoadingFlag(flag);
    };
    QPointer<QObject> noContext;
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), noContext, std::move(busy));
    if (!result.success && api) {
        api->setLastError(result.error);
        api->notifyListeners();
    }
}

// Answers true once the backend has cancelled, even if the reload after it fails; that failure
// only leaves its own error text.
QCoro::Task<bool> ShopOperations::cancelOrder(std::string id) {
    QPointer<ShopOperations> self(this);
    ApiService* service = service_;
    std::function<QCoro::Task<bool>()> action = [service, id] { return cancelOrderAction(service, id); };
    QPointer<QObject> noContext;
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), noContext);
    if (!self || !api_) co_return false;
    if (!result.success) {
        api_->setLastError(result.error);
        notify();
        co_return false;
    }
    co_await loadOrders();
    co_return true;
}

// Stores the name unchecked. The filter is applied when filteredOrders() is read, so the full list
// stays as loaded.
void ShopOperations::setOrderFilter(const std::string& filter) {
    if (!data_) return;
    data_->state().orderFilter = filter;
    notify();
}

}  // namespace app
