// The checkout sheet's state machine against the development backend, with the
// status checks and the countdown on the virtual clock.
#include <QSignalSpy>

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/checkout/checkout_sheet_state.h"
#include "checkout_backend.h"

namespace {

using app::PaymentState;
using devbackend::Answer;
using testsupport::run;
using testsupport::waitUntil;
using namespace std::chrono_literals;

struct CheckoutFlow : checkouttest::CheckoutBackend {
    app::LocalizationScope scope;
    std::unique_ptr<app::ApiProvider> provider;
    std::unique_ptr<app::CheckoutSheetState> sheet;

    void SetUp() override {
        CheckoutBackend::SetUp();
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(base::Json{{"id", "u1"}, {"email", "buyer@example.test"}});
        provider = std::make_unique<app::ApiProvider>();
        ASSERT_TRUE(run(scope.load(app::AppLocale("en"))));
    }
    void TearDown() override {
        sheet.reset();
        provider.reset();
        app::ApiService::resetInstance();
        CheckoutBackend::TearDown();
    }

    void offer(std::vector<std::string> methods) {
        backend->withState(
            [&](devbackend::State& s) { return s.checkout.paymentMethods = std::move(methods), 0; });
    }
    void lineUp(std::vector<std::string> statuses) {
        backend->withState([&](devbackend::State& s) {
            s.checkout.checkStatuses.assign(statuses.begin(), statuses.end());
            return 0;
        });
    }
    // Opens the sheet for the monthly plan and waits for the order.
    void open(double total = 999, std::optional<double> balance = 5000, std::int64_t quantity = 1,
              bool orderSent = true) {
        app::CheckoutInputs in;
        in.plan = base::Json{{"id", "plan-monthly"}, {"price", 999}};
        in.totalPrice = total;
        in.walletBalance = balance;
        in.quantity = quantity;
        sheet = std::make_unique<app::CheckoutSheetState>(
            std::move(in), app::CheckoutServices{provider.get(), &scope, true, false, {}});
        sheet->start();
        if (orderSent) {
            EXPECT_EQ(sheet->state(), PaymentState::Processing);  // at once, while the order is made
        }
        ASSERT_TRUE(waitUntil([&] { return sheet->state() != PaymentState::Processing; }));
    }
    // Presses the primary button and waits (in real time) until the state leaves `from`.
    void press(PaymentState from) {
        sheet->primaryAction();
        ASSERT_TRUE(
            waitUntil([&] { return sheet->state() != from && sheet->state() != PaymentState::Processing; }));
    }
    // Virtual seconds, one tick at a time, with the answers they start.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) {
            time.advance(1s);
            QCoreApplication::processEvents();
        }
    }
    bool waitForChecks(std::size_t n) {
        return waitUntil([&] { return requestsTo("PUT /confirm/payment/{id}") >= n; });
    }
    std::string label() { return sheet->primaryLabel().toStdString(); }
    std::size_t unpaidOrders() {
        return backend->withState([&](devbackend::State& s) {
            std::size_t n = 0;
            for (const auto& o : s.userByToken(token)->orders) n += o.status == "pending";
            return n;
        });
    }
    std::string result() { return sheet->closeResult() ? base::dumpJson(*sheet->closeResult()) : "none"; }
};

TEST_F(CheckoutFlow, OpensOnTheOrdersMethodsInTheirOrder) {
    offer({"wechat_pay", "paypal", "card", "balance"});
    open();
    EXPECT_EQ(sheet->state(), PaymentState::SelectMethod);
    std::vector<QString> ids;
    for (const auto& t : sheet->methods()) ids.push_back(t.toMap()["id"].toString());
    EXPECT_EQ(ids, (std::vector<QString>{"wechat_pay", "card", "balance"}));
    EXPECT_EQ(sheet->publishableKey(), cardKey());
    EXPECT_EQ(backend->requestsTo("POST /order").back().body, R"({"product_id":"plan-monthly","amount":1})");
    EXPECT_FALSE(sheet->primaryEnabled());
    sheet->selectMethod("paypal");  // no tile, no choice
    EXPECT_FALSE(sheet->hasSelectedMethod());
    sheet->selectMethod("card");
    EXPECT_TRUE(sheet->primaryEnabled());
    EXPECT_EQ(sheet->totalText(), "Total: A$9.99");
}

TEST_F(CheckoutFlow, BalancePaysAtOnceConfirmsAndClosesOneSecondLater) {
    open();
    QSignalSpy closing(sheet.get(), &app::CheckoutSheetState::closeRequested);
    sheet->selectMethod("balance");
    press(PaymentState::SelectMethod);
    EXPECT_EQ(sheet->state(), PaymentState::Success);
    EXPECT_EQ(requestsTo("PUT /confirm/order/{id}"), 1u);  // the immediate success confirms the order too
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 0u);
    EXPECT_FALSE(sheet->primaryEnabled());
    time.advance(900ms);
    EXPECT_EQ(closing.count(), 0);
    time.advance(100ms);
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(result(), R"({"success":true,"order_id":")" + *sheet->orderId() + R"(","payment_id":)" +
                            std::to_string(*sheet->paymentId()) +
                            R"(,"payment_method":"balance","cashback_credited":false})");
    EXPECT_EQ(unpaidOrders(), 0u);
}

TEST_F(CheckoutFlow, CardPathTokenizesThenPays) {
    open();
    sheet->selectMethod("card");
    press(PaymentState::SelectMethod);
    ASSERT_EQ(sheet->state(), PaymentState::CardInput);
    EXPECT_FALSE(sheet->primaryEnabled());
    sheet->card()->editNumber("4242 4242 4242 4242");
    sheet->card()->editExpiry("12/29");
    sheet->card()->editCvc("123");
    ASSERT_TRUE(sheet->primaryEnabled());
    press(PaymentState::CardInput);
    EXPECT_EQ(sheet->state(), PaymentState::Success) << sheet->errorText().toStdString();
    const std::string body = backend->requestsTo("POST /payment").back().body;
    EXPECT_NE(body.find(R"("method":"card","token":"tok_)"), std::string::npos) << body;
}

TEST_F(CheckoutFlow, CardWithoutTheOrdersKeyFails) {
    backend->withState([](devbackend::State& s) { return s.checkout.publishableKey.clear(), 0; });
    open();
    sheet->selectMethod("card");
    press(PaymentState::SelectMethod);
    sheet->card()->editNumber("4242424242424242");
    sheet->card()->editExpiry("1229");
    sheet->card()->editCvc("123");
    press(PaymentState::CardInput);
    EXPECT_EQ(sheet->state(), PaymentState::Error);
    EXPECT_EQ(sheet->errorText(), "Payment configuration error");
    EXPECT_EQ(requestsTo("POST /payment"), 0u);
}

TEST_F(CheckoutFlow, QrCodeCountsDownAndChecksEveryFifteenSeconds) {
    lineUp({"pending"});
    open();
    sheet->selectMethod("alipay");
    press(PaymentState::SelectMethod);
    ASSERT_EQ(sheet->state(), PaymentState::QrCode);  // https, and the desktop never opens a browser
    EXPECT_TRUE(sheet->redirectUrlText().startsWith("https://"));
    EXPECT_EQ(label(), "Please Wait... 15s");
    EXPECT_FALSE(sheet->primaryEnabled());
    std::vector<int> shown;
    for (int i = 0; i < 15; ++i) {
        shown.push_back(sheet->secondsToNextCheck());
        seconds(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    ASSERT_TRUE(waitForChecks(1));
    EXPECT_EQ(sheet->secondsToNextCheck(), 15);
    ASSERT_TRUE(waitUntil([&] { return sheet->pollCount() == 1; }));
    EXPECT_EQ(sheet->state(), PaymentState::QrCode);  // "pending" keeps waiting
    seconds(15);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == PaymentState::Success; }));
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 2u);
    EXPECT_EQ(requestsTo("PUT /confirm/order/{id}"), 1u);
}

TEST_F(CheckoutFlow, PollingGivesUpAfterItsLastLookWithoutAFreshOrder) {
    lineUp(std::vector<std::string>(70, "pending"));
    open();
    sheet->selectMethod("alipay");
    press(PaymentState::SelectMethod);
    for (std::size_t n = 1; n <= 59; ++n) {
        seconds(15);
        ASSERT_TRUE(waitForChecks(n)) << n;
    }
    EXPECT_EQ(sheet->state(), PaymentState::QrCode);
    seconds(15);  // the 60th turn: one last look, then the word where to find the payment
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == PaymentState::Error; }));
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 60u);
    EXPECT_EQ(sheet->errorText(), "Payment verification timed out. Please check your order status.");
    seconds(60);
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 60u);  // the countdown has stopped

    sheet->primaryAction();  // asks about the same payment once more
    ASSERT_TRUE(waitUntil([&] { return requestsTo("PUT /confirm/payment/{id}") == 61u; }));
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == PaymentState::Error; }));
    EXPECT_EQ(requestsTo("POST /order"), 1u);
    sheet->close();
    EXPECT_TRUE(app::checkoutNeedsReload(sheet->closeResult()));
    EXPECT_FALSE(app::checkoutSucceeded(sheet->closeResult()));
}

TEST_F(CheckoutFlow, RetryNeverLeavesTwoUnpaidOrders) {
    open();
    // A declined payment: the retry pays the same order again.
    lineUp({"failed"});
    sheet->editPromo("save15ok");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return sheet->promoApplied(); }));
    sheet->selectMethod("alipay");
    press(PaymentState::SelectMethod);
    seconds(15);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == PaymentState::Error; }));
    EXPECT_EQ(sheet->errorText(), "Payment was declined");
    const std::string first = *sheet->orderId();
    sheet->primaryAction();
    EXPECT_EQ(sheet->state(), PaymentState::SelectMethod);
    EXPECT_EQ(sheet->orderId(), first);
    EXPECT_EQ(sheet->selectedMethodText(), "alipay");
    EXPECT_EQ(sheet->appliedPromoCode(), "SAVE15OK");

    // No payment made (the balance refuses a promotion code): the retry cancels the order and makes a new
    // one.
    sheet->selectMethod("balance");
    sheet->primaryAction();
    ASSERT_EQ(sheet->state(), PaymentState::Error);
    EXPECT_EQ(sheet->errorText(), "Promo codes can't be combined with balance payments.");
    sheet->primaryAction();
    ASSERT_TRUE(
        waitUntil([&] { return sheet->state() == PaymentState::SelectMethod && sheet->orderId() != first; }));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("DELETE /order/{id}") == 1u; }));
    EXPECT_EQ(backend->requestsTo("DELETE /order/{id}")[0].path, "/v1/order/" + first);
    EXPECT_EQ(sheet->selectedMethodText(), "balance");
    EXPECT_EQ(sheet->appliedPromoCode(), "SAVE15OK");
    ASSERT_TRUE(waitUntil([&] { return unpaidOrders() == 1u; }));
}

TEST_F(CheckoutFlow, PromoCodes) {
    open(1999);
    sheet->editPromo("ab-cd 12 34");
    EXPECT_EQ(sheet->promoInput(), "ABCD1234");
    sheet->editPromo("SAVE15O");
    sheet->applyPromoCode();
    EXPECT_EQ(sheet->promoError(), "Promo code must be 8 characters (A-Z, 0-9).");
    EXPECT_EQ(requestsTo("POST /promo"), 0u);

    sheet->editPromo("NOSUCH00");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return !sheet->applyingPromo(); }));
    EXPECT_EQ(sheet->promoError(), "Invalid promo code");
    EXPECT_FALSE(sheet->promoApplied());

    sheet->editPromo("SAVE15OK");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return sheet->promoApplied(); }));
    EXPECT_EQ(sheet->promoAppliedText(), "Applied SAVE15OK (15% off)");
    EXPECT_FALSE(sheet->promoCashbackText().isEmpty());
    sheet->selectMethod("wechat_pay");
    press(PaymentState::SelectMethod);
    ASSERT_EQ(sheet->state(), PaymentState::QrCode);  // a payment app's own scheme
    EXPECT_EQ(sheet->giftNote(), "Cashback of A$3.00 will be credited to your wallet after payment.");
    EXPECT_EQ(sheet->qrCaption(), "Open WeChat on another device and scan this code to pay.");
    EXPECT_TRUE(sheet->checkoutResult()["cashback_credited"].get<bool>());
}

TEST_F(CheckoutFlow, AFreeOrderSkipsTheCardForm) {
    open();
    sheet->editPromo("FREE100X");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return sheet->promoApplied(); }));
    sheet->selectMethod("card");
    press(PaymentState::SelectMethod);
    EXPECT_EQ(sheet->state(), PaymentState::Success);
    EXPECT_EQ(backend->requestsTo("POST /payment").back().body,
              R"({"id":")" + *sheet->orderId() + R"(","method":"card","promo_code":"FREE100X"})");
    EXPECT_FALSE(sheet->checkoutResult()["cashback_credited"].get<bool>());
}

TEST_F(CheckoutFlow, PromoAnswersWithoutAUsableDiscount) {
    open();
    backend->script("POST /promo", Answer::envelope(0, "ok", base::Json{{"code", "ABCD1234"}}), "", 1);
    sheet->editPromo("ABCD1234");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return !sheet->applyingPromo(); }));
    EXPECT_EQ(sheet->promoAppliedText(), "Applied ABCD1234 (0% off)");
    EXPECT_FALSE(sheet->checkoutResult()["cashback_credited"].get<bool>());  // 0 is no cashback

    sheet->removePromoCode();
    backend->script("POST /promo", Answer::envelope(0, "ok", base::Json{{"discount", "lots"}}), "", 1);
    sheet->editPromo("ABCD1234");
    sheet->applyPromoCode();
    ASSERT_TRUE(waitUntil([&] { return !sheet->applyingPromo(); }));
    EXPECT_FALSE(sheet->promoApplied());
    EXPECT_EQ(sheet->promoError(), "Something went wrong");
    EXPECT_TRUE(sheet->promoEnabled());
}

TEST_F(CheckoutFlow, AMethodRefusalClosesForTheDialog) {
    open();
    backend->script("POST /payment", Answer::envelope(422, "Validation error: method must be one of card"),
                    "", 1);
    QSignalSpy unavailable(sheet.get(), &app::CheckoutSheetState::methodUnavailable);
    sheet->selectMethod("alipay");
    sheet->primaryAction();
    ASSERT_TRUE(waitUntil([&] { return unavailable.count() == 1; }));
    EXPECT_TRUE(sheet->closed());
    EXPECT_EQ(result(), "none");
}

TEST_F(CheckoutFlow, APlainHttpPaymentPageIsRefused) {
    open();
    backend->script(
        "POST /payment",
        Answer::envelope(
            0, "ok",
            base::Json{{"id", 77}, {"status", "pending"}, {"redirect_url", "http://pay.example.test/77"}}),
        "", 1);
    sheet->selectMethod("alipay");
    press(PaymentState::SelectMethod);
    EXPECT_EQ(sheet->state(), PaymentState::Error);
    EXPECT_EQ(sheet->errorText(), "Payment configuration error");
    seconds(20);
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 0u);
    sheet->close();  // a payment exists: the caller reloads
    EXPECT_TRUE(app::checkoutNeedsReload(sheet->closeResult()));
}

TEST_F(CheckoutFlow, ClosingHandsBackWhatHappened) {
    // During the success pause: the result.
    open();
    sheet->selectMethod("balance");
    press(PaymentState::SelectMethod);
    sheet->close();
    EXPECT_TRUE(app::checkoutSucceeded(sheet->closeResult()));
    time.advance(2s);

    // While polling: no result, and no further status check.
    open();
    sheet->selectMethod("alipay");
    press(PaymentState::SelectMethod);
    sheet->close();
    seconds(30);
    EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 0u);
    EXPECT_FALSE(app::checkoutSucceeded(sheet->closeResult()));
    EXPECT_TRUE(app::checkoutNeedsReload(sheet->closeResult()));
}

TEST_F(CheckoutFlow, APaymentWithoutAReadableAnswerIsNeitherFailedNorSentAgain) {
    // Sent, answer unknown: the money may have moved.
    struct Case {
        const char* name;
        Answer answer;
    };
    const Case cases[] = {
        {"dropped", Answer::drop()},
        {"past the time limit", Answer::hang()},
        {"garbled", Answer::html("<html>upstream error</html>")},
        {"success without its data", Answer::envelope(0, "ok")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t paymentsBefore = requestsTo("POST /payment");
        const std::size_t cancelsBefore = requestsTo("DELETE /order/{id}");
        backend->script("POST /payment", c.answer, "", 1);
        open();
        sheet->selectMethod("alipay");
        sheet->primaryAction();
        auto failed = [&] { return sheet->state() == PaymentState::Error; };
        ASSERT_TRUE(waitUntil([&] { return failed() || requestsTo("POST /payment") > paymentsBefore; }));
        ASSERT_TRUE(time.advanceUntil(failed, 60s, 250ms));
        EXPECT_EQ(sheet->errorText(),
                  "The payment could not be confirmed. Please check your orders before you try again.");
        time.advance(std::chrono::minutes(2));
        EXPECT_EQ(requestsTo("POST /payment"), paymentsBefore + 1) << "never sent again by itself";
        EXPECT_EQ(requestsTo("PUT /confirm/payment/{id}"), 0u);

        // The retry keeps the order that may be paid and goes back to its methods.
        const std::string order = *sheet->orderId();
        sheet->primaryAction();
        EXPECT_EQ(sheet->state(), PaymentState::SelectMethod);
        EXPECT_EQ(sheet->orderId(), order);
        EXPECT_EQ(requestsTo("DELETE /order/{id}"), cancelsBefore);
        EXPECT_EQ(requestsTo("POST /payment"), paymentsBefore + 1);

        sheet->close();
        EXPECT_TRUE(app::checkoutUnconfirmed(sheet->closeResult())) << result();
        EXPECT_TRUE(app::checkoutNeedsReload(sheet->closeResult()));
        EXPECT_FALSE(app::checkoutSucceeded(sheet->closeResult()));
    }
}

TEST_F(CheckoutFlow, AConfirmationThatKeepsFailingLeavesTheActivationPending) {
    backend->script("PUT /confirm/order/{id}", Answer::envelope(500, "Activation failed"));
    open();
    QSignalSpy closing(sheet.get(), &app::CheckoutSheetState::closeRequested);
    sheet->selectMethod("balance");
    sheet->primaryAction();
    ASSERT_TRUE(advanceWhileWaiting([&] { return sheet->state() == PaymentState::Success; }));
    EXPECT_EQ(requestsTo("PUT /confirm/order/{id}"), 3u);
    EXPECT_TRUE(sheet->activationPending());
    EXPECT_FALSE(sheet->successNote().isEmpty());
    EXPECT_EQ(sheet->secondaryLabel(), "Close");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /member") >= 1u; }));
    time.advance(5s);
    EXPECT_EQ(closing.count(), 0);  // stays until read
    sheet->close();
    EXPECT_TRUE(app::checkoutSucceeded(sheet->closeResult()));
}

TEST_F(CheckoutFlow, WithoutASessionNothingIsOrdered) {
    app::ApiService::instance().setSessionToken(std::nullopt);
    open(999, 5000, 1, false);
    EXPECT_EQ(sheet->state(), PaymentState::Error);
    EXPECT_EQ(sheet->errorText(), "Please login to continue");
    EXPECT_TRUE(backend->requests().empty());
}

}  // namespace
