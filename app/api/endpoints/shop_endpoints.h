#pragma once
// Plans, orders, payments and promotion codes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/order.h"

namespace app {

class ProductApi {
public:
    explicit ProductApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<ProductList>> fetchProducts();

private:
    RootClient& rootClient_;
};

// Order ids are texts; an empty id, "." or ".." is refused unsent.
class OrderApi {
public:
    explicit OrderApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    // The maps as sent: one that does not read as an Order still counts as an order.
    QCoro::Task<ApiResponse<std::vector<base::Json>>> fetchOrderList();
    QCoro::Task<ApiResponse<NoData>> deleteOrder(std::string id);
    QCoro::Task<ApiResponse<Order>> postOrder(std::string productId, std::int64_t amount);
    QCoro::Task<ApiResponse<Order>> confirmOrder(std::string id);

private:
    RootClient& rootClient_;
};

class PaymentApi {
public:
    explicit PaymentApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    // `id` is the order's id; an empty promo code is not sent.
    QCoro::Task<ApiResponse<base::Json>> postPayment(std::string method, std::string id,
                                                     std::optional<std::string> promoCode,
                                                     std::optional<std::string> token);
    QCoro::Task<ApiResponse<base::Json>> putPaymentConfirm(std::int64_t id);

private:
    RootClient& rootClient_;
};

class PromoApi {
public:
    explicit PromoApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<base::Json>> postPromoCode(std::string code);

private:
    RootClient& rootClient_;
};

}  // namespace app
