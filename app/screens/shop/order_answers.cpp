/*
 * Fetches and cancels orders through the API and packs each outcome into an answer map with a
 * code, a message and, for the list, a page of orders. Both coroutines load the session, apply its
 * token and stop with 401 when there is none. The order list held by the service is the shared
 * state: a good fetch replaces it, a cancellation edits it, and a failed fetch falls back on it.
 * Exceptions are caught and become answers as well.
 */
#include "app/screens/shop/order_answers.h"

#include <QPointer>

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

constexpr std::int64_t kOrderLimit = 50;

base::Json orderPage(const base::Json& orders, bool fromCache) {
    base::Json data = base::Json::object();
    data["orders"] = orders;
    // The total is the number of orders in hand, and "fromCache" is present only when true.
    data["total"] = static_cast<std::int64_t>(orders.size());
    data["offset"] = 0;
    data["limit"] = kOrderLimit;
    if (fromCache) data["fromCache"] = true;
    return data;
}

bool hasCachedOrders(const ApiService& service) {
    return service.orderList().is_array() && !service.orderList().empty();
}

}  // namespace

QCoro::Task<base::Json> getOrders(ApiService& service) {
    // The service can be destroyed while the coroutine is suspended, which would leave the
    // reference dangling. The pointer then turns null, so it is checked after each co_await before
    // the service is used again.
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        co_await service.ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        service.applySessionToken();
        // A signed-out caller still gets the orders held in memory along with the 401, without the
        // cache mark.
        if (!service.sessionToken())
            co_return answerMap(
                401, "Authentication required",
                orderPage(service.orderList().is_array() ? service.orderList() : base::Json::array(), false));
        ApiResponse<std::vector<base::Json>> response =
            co_await OrderApi(service.rootClient()).fetchOrderList();
        if (!self) throw StateError("ApiService disposed");
        // Read after the request and before the list is replaced, so it tells whether older orders
        // can back up a failure.
        const bool cached = hasCachedOrders(service);
        // With nothing cached, a rate limit falls through to the general failure answer, whose
        // data is null.
        if (response.isRateLimited() && cached)
            co_return answerMap(429, kRateLimitedText, orderPage(service.orderList(), true));
        if (response.code == 0 && response.data) {
            base::Json orders = base::Json::array();
            // An order that does not read is kept as sent: it counts, and its card takes no room.
            for (const base::Json& map : *response.data) {
                const std::optional<Order> order = tryParseOrder(map);
                orders.push_back(order ? orderToJson(*order) : map);
            }
            // The list is stored before it is published, so that listeners find the new orders.
            service.setOrderList(orders);
            service.publishOrders();
            co_return answerMap(0, "Orders retrieved successfully", orderPage(orders, false));
        }
        const std::string message = response.message.empty() ? "Failed to fetch orders" : response.message;
        co_return answerMap(response.code, message,
                            cached ? orderPage(service.orderList(), true) : base::Json(nullptr));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    // An exception with orders in memory is answered as code 0, told apart only by its message and
    // the cache mark. If the service is gone, `self` is null and the 500 below is returned.
    if (self && hasCachedOrders(*self))
        co_return answerMap(0, "Orders retrieved from cache", orderPage(self->orderList(), true));
    co_return answerMap(500, "Failed to fetch orders: " + failure, orderPage(base::Json::array(), false));
}

// The id is taken by value so that the coroutine owns it across its suspensions.
QCoro::Task<base::Json> cancelOrder(ApiService& service, std::string id) {
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        co_await service.ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        service.applySessionToken();
        if (!service.sessionToken()) co_return answerMap(401, "Authentication required");
        ApiResponse<NoData> response = co_await OrderApi(service.rootClient()).deleteOrder(id);
        if (!self) throw StateError("ApiService disposed");
        if (response.code != 0)
            co_return answerMap(response.code,
                                response.message.empty() ? "Failed to cancel order" : response.message);
        bool marked = false;
        // Edits a copy; the service's list is replaced only if an order was marked, so an unknown
        // id causes no publication.
        base::Json orders = service.orderList();
        if (orders.is_array())
            for (base::Json& order : orders)
                if (order.is_object() && order.contains("id") && base::textOf(order["id"]) == id) {
                    order["status"] = "cancelled";
                    marked = true;
                }
        if (marked) {
            service.setOrderList(std::move(orders));
            service.publishOrders();
        }
        // The backend's consent is enough: the answer is the same when the order was not in the
        // local list.
        co_return answerMap(0, "Order cancelled successfully");
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, "Failed to cancel order: " + failure);
}

}  // namespace app
