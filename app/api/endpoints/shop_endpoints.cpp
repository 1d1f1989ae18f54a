#include "app/api/endpoints/shop_endpoints.h"

#include "app/api/endpoints/path_segment.h"
#include "app/api/models/request_bodies.h"

namespace app {

QCoro::Task<ApiResponse<ProductList>> ProductApi::fetchProducts() {
    return rootClient_.sendRequest<ProductList>("/public/product", &ProductList::fromJson, "POST",
                                                routeOptions(kPublic, kRepeatable, base::Json::object()));
}

QCoro::Task<ApiResponse<std::vector<Order>>> OrderApi::fetchOrderList() {
    return rootClient_.sendRequest<std::vector<Order>>("/order", listAnswerParser("orders", &orderFromJson), "GET",
                                                       routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<NoData>> OrderApi::deleteOrder(std::string id) {
    const auto segment = pathSegment(id);
    if (!segment) return refusedPath<NoData>();
    return withoutData(rootClient_.sendJson("/order/" + *segment, "DELETE", routeOptions(kSignedIn, kRepeatable)));
}

// Creating, paying and confirming change the backend's state: each is sent once.

QCoro::Task<ApiResponse<Order>> OrderApi::postOrder(std::string productId, std::int64_t amount) {
    CreateOrderRequest body{std::move(productId), amount};
    return rootClient_.sendRequest<Order>("/order", &orderFromJson, "POST",
                                          routeOptions(kSignedIn, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<Order>> OrderApi::confirmOrder(std::string id) {
    const auto segment = pathSegment(id);
    if (!segment) return refusedPath<Order>();
    return rootClient_.sendRequest<Order>("/confirm/order/" + *segment, &orderFromJson, "PUT",
                                          routeOptions(kSignedIn, kOnce));
}

QCoro::Task<ApiResponse<base::Json>> PaymentApi::postPayment(std::string method, std::string id,
                                                             std::optional<std::string> promoCode,
                                                             std::optional<std::string> token) {
    base::Json body = base::Json::object();
    body["id"] = std::move(id);
    body["method"] = std::move(method);
    if (token) body["token"] = std::move(*token);
    if (promoCode && !promoCode->empty()) body["promo_code"] = std::move(*promoCode);
    return rootClient_.sendRequest<base::Json>("/payment", &objectUnchanged, "POST",
                                               routeOptions(kSignedIn, kOnce, std::move(body)));
}

QCoro::Task<ApiResponse<base::Json>> PaymentApi::putPaymentConfirm(std::int64_t id) {
    return rootClient_.sendRequest<base::Json>("/confirm/payment/" + std::to_string(id), &objectUnchanged, "PUT",
                                               routeOptions(kSignedIn, kOnce));
}

// Checking a code changes nothing on the backend.
QCoro::Task<ApiResponse<base::Json>> PromoApi::postPromoCode(std::string code) {
    return rootClient_.sendRequest<base::Json>("/promo", &objectUnchanged, "POST",
                                               routeOptions(kSignedIn, kRepeatable, base::Json{{"code", code}}));
}

}  // namespace app
