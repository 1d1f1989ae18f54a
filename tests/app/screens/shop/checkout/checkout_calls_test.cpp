// The checkout's backend calls against the development backend: their bodies
// and paths, which of them may be sent again, and the card key an order carries.
#include <functional>

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/provider/api_provider.h"
#include "app/screens/shop/checkout/checkout_client.h"
#include "checkout_backend.h"
#include "kestrune/settings.h"

namespace {

using checkouttest::CheckoutBackend;
using testsupport::run;

template <typename T>
QCoro::Task<std::int64_t> codeOf(QCoro::Task<app::ApiResponse<T>> call) {
    const auto answer = co_await call;
    co_return answer.code;
}

std::string lastBody(CheckoutBackend& t, const std::string& route) {
    const auto sent = t.backend->requestsTo(route);
    return sent.empty() ? std::string("(none)") : sent.back().body;
}

TEST_F(CheckoutBackend, OrderAndPaymentBodiesKeepTheirKeyOrder) {
    const auto order = run(app::OrderApi().postOrder("plan-monthly", 2));
    ASSERT_EQ(order.code, 0) << order.message;
    ASSERT_TRUE(order.data);
    EXPECT_EQ(lastBody(*this, "POST /order"), R"({"product_id":"plan-monthly","amount":2})");
    EXPECT_EQ(order.data->paymentMethods,
              (std::vector<std::string>{"balance", "card", "alipay", "wechat_pay"}));
    EXPECT_EQ(app::publishableKeyOf(*order.data), cardKey());

    const std::string id = order.data->id;
    const struct {
        std::optional<std::string> promo;
        std::optional<std::string> token;
        std::string body;
    } payments[] = {
        {std::nullopt, std::nullopt, R"({"id":")" + id + R"(","method":"alipay"})"},
        {"", std::nullopt, R"({"id":")" + id + R"(","method":"alipay"})"},
        {"SAVE15OK", std::nullopt, R"({"id":")" + id + R"(","method":"alipay","promo_code":"SAVE15OK"})"},
        {"SAVE15OK", "tok_1",
         R"({"id":")" + id + R"(","method":"alipay","token":"tok_1","promo_code":"SAVE15OK"})"},
    };
    for (const auto& p : payments) {
        const auto answer = run(app::PaymentApi().postPayment("alipay", id, p.promo, p.token));
        EXPECT_EQ(answer.code, 0) << answer.message;
        EXPECT_EQ(lastBody(*this, "POST /payment"), p.body);
    }
}

TEST_F(CheckoutBackend, PaymentIdGoesIntoThePathInDecimal) {
    const auto answer = run(app::PaymentApi().putPaymentConfirm(42));
    EXPECT_EQ(answer.code, 404);
    const auto sent = backend->requestsTo("PUT /confirm/payment/{id}");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/v1/confirm/payment/42");
    EXPECT_EQ(sent[0].body, "");
}

TEST_F(CheckoutBackend, PromoCheckNeedsAToken) {
    const auto valid = run(app::PromoApi().postPromoCode("SAVE15OK"));
    ASSERT_EQ(valid.code, 0);
    EXPECT_EQ(valid.data->value("discount", 0), 15);

    backend->reset();
    app::RootClient::instance().setBearerToken(std::nullopt);
    const auto refused = run(app::PromoApi().postPromoCode("SAVE15OK"));
    EXPECT_EQ(refused.code, 401);
    EXPECT_EQ(refused.message, "Authentication required");
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(CheckoutBackend, WritesThatMoveMoneyAreSentOnce) {
    const auto order = run(app::OrderApi().postOrder("plan-monthly", 1));
    ASSERT_TRUE(order.data);

    backend->script("POST /payment", devbackend::Answer::hang());
    const auto paid = finishAfter(app::PaymentApi().postPayment("card", order.data->id, std::nullopt, "tok"),
                                  [&] { return requestsTo("POST /payment") > 0; });
    EXPECT_EQ(paid.code, 408);
    EXPECT_EQ(requestsTo("POST /payment"), 1u);

    const struct {
        const char* route;
        std::function<QCoro::Task<std::int64_t>()> call;
    } dropped[] = {
        {"POST /order", [] { return codeOf(app::OrderApi().postOrder("plan-monthly", 1)); }},
        {"PUT /confirm/payment/{id}", [] { return codeOf(app::PaymentApi().putPaymentConfirm(7)); }},
    };
    for (const auto& d : dropped) {
        SCOPED_TRACE(d.route);
        const std::size_t before = requestsTo(d.route);
        backend->script(d.route, devbackend::Answer::drop());
        EXPECT_EQ(run(d.call()), -1);
        EXPECT_EQ(requestsTo(d.route), before + 1);
    }
}

TEST_F(CheckoutBackend, OrderConfirmationMaySendAgain) {
    const auto order = run(app::OrderApi().postOrder("plan-monthly", 1));
    ASSERT_TRUE(order.data);
    const auto payment =
        run(app::PaymentApi().postPayment("balance", order.data->id, std::nullopt, std::nullopt));
    ASSERT_EQ(payment.code, 0) << payment.message;
    EXPECT_EQ(payment.data->value("status", ""), "succeeded");

    backend->script("PUT /confirm/order/{id}", devbackend::Answer::drop(), "", 1);
    const auto confirmed = run(app::OrderApi().confirmOrder(order.data->id));
    EXPECT_EQ(confirmed.code, 0) << confirmed.message;
    EXPECT_EQ(requestsTo("PUT /confirm/order/{id}"), 2u);
    EXPECT_EQ(confirmed.data->status, "completed");
}

TEST(CheckoutCardKey, DecodesTheOrdersKey) {
    app::Order order;
    EXPECT_EQ(app::publishableKeyOf(order), std::nullopt);
    order.pk = "NTFrZXk=";  // "51key"
    EXPECT_EQ(app::publishableKeyOf(order), std::string(settings::kCardKeyPrefix) + "51key");
    for (const char* bad : {"NTFrZXk", "!!!!", "/w=="}) {  // unpadded, not Base64, not UTF-8
        order.pk = bad;
        EXPECT_THROW(app::publishableKeyOf(order), std::runtime_error) << bad;
    }
}

TEST(CheckoutClient, NothingIsPreparedWithoutAProvider) {
    EXPECT_EQ(run(app::prepareCheckoutClient(nullptr)), app::CheckoutClientState::noProvider);
}

}  // namespace
