/*
 * Sends the shop's calls: products, orders, payments and promotion codes. What matters most is
 * which calls may be repeated: creating an order, paying and confirming a payment go through
 * sentOnce, while reads, order deletion, order confirmation and the promo check use repeatable
 * options. Order ids are texts and pass through pathSegment before they enter a path; a payment id
 * is a number and needs no encoding.
 */
#include "app/api/endpoints/shop_endpoints.h"

#include "app/api/endpoints/path_segment.h"
#include "app/api/models/request_bodies.h"

namespace app {

QCoro::Task<ApiResponse<ProductList>> ProductApi::fetchProducts() {
    // Public, so it works before sign-in; the body is an empty JSON object rather than no body.
    return rootClient_.sendRequest<ProductList>("/public/product", &ProductList::fromJson, "POST",
                                                routeOptions(kPublic, kRepeatable, base::Json::object()));
}

namespace {
// An identity reader for listAnswerParser, which needs a function per element; it copies the map
// so that the list does not depend on the answer.
base::Json orderMapAsSent(const base::Json& map) { return map; }
}  // namespace

QCoro::Task<ApiResponse<std::vector<base::Json>>> OrderApi::fetchOrderList() {
    // Both {"orders": [...]} and a bare array are accepted; an object without that array gives an
    // empty list, not an error.
    return rootClient_.sendRequest<std::vector<base::Json>>(
        "/order", listAnswerParser("orders", &orderMapAsSent), "GET", routeOptions(kSignedIn, kRepeatable));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<ApiResponse<NoData>> OrderApi::deleteOrder(std::string id) {
    const auto segment = pathSegment(id);
    if (!segment) return refusedPath<NoData>();
    return withoutData(
        rootClient_.sendJson("/order/" + *segment, "DELETE", routeOptions(kSignedIn, kRepeatable)));
}

namespace {
// Creating an order, paying and confirming a payment move money or make a
// record: never sent again by the pipeline, whatever the failure.
RequestOptions sentOnce(std::optional<base::Json> body = std::nullopt) {
    RequestOptions o = routeOptions(kSignedIn, kOnce, std::move(body));
    // Two separate switches on top of kOnce; both must stay set for a call that moves money.
    o.retry = false;
    o.noQuickRetry = true;
    return o;
}
}  // namespace

QCoro::Task<ApiResponse<Order>> OrderApi::postOrder(std::string productId, std::int64_t amount) {
    CreateOrderRequest body{std::move(productId), amount};
    return rootClient_.sendRequest<Order>("/order", &orderFromJson, "POST", sentOnce(body.toJson()));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<ApiResponse<Order>> OrderApi::confirmOrder(std::string id) {
    const auto segment = pathSegment(id);
    if (!segment) return refusedPath<Order>();
    // Confirming an order twice activates it once: it may be sent again.
    return rootClient_.sendRequest<Order>("/confirm/order/" + *segment, &orderFromJson, "PUT",
                                          routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<base::Json>> PaymentApi::postPayment(std::string method, std::string id,
                                                             std::optional<std::string> promoCode,
                                                             std::optional<std::string> token) {
    base::Json body = base::Json::object();
    body["id"] = std::move(id);
    body["method"] = std::move(method);
    // The two optional fields differ: a token that is present is sent even when empty, a promo
    // code only when it has text. An absent one leaves its key out of the body.
    if (token) body["token"] = std::move(*token);
    if (promoCode && !promoCode->empty()) body["promo_code"] = std::move(*promoCode);
    return rootClient_.sendRequest<base::Json>("/payment", &objectUnchanged, "POST",
                                               sentOnce(std::move(body)));
}

QCoro::Task<ApiResponse<base::Json>> PaymentApi::putPaymentConfirm(std::int64_t id) {
    // The number prints as digits with at most a leading minus, so it cannot alter the path and
    // pathSegment is not needed.
    return rootClient_.sendRequest<base::Json>("/confirm/payment/" + std::to_string(id), &objectUnchanged,
                                               "PUT", sentOnce());
}

// Checking a code changes nothing on the backend.
QCoro::Task<ApiResponse<base::Json>> PromoApi::postPromoCode(std::string code) {
    return rootClient_.sendRequest<base::Json>(
        "/promo", &objectUnchanged, "POST", routeOptions(kSignedIn, kRepeatable, base::Json{{"code", code}}));
}

}  // namespace app
