#pragma once
// The checkout sheet's state machine: it creates the order as the sheet opens,
// offers the order's methods and a promotion code, pays (by the balance, by a
// card tokenized at the card processor, or through a payment page shown as a QR
// code), polls the payment's status every 15 s with a 1 s countdown, confirms
// the order, and closes with the CheckoutResult. Every delay runs on
// base::Timers. QML only presents it (CheckoutSheet.qml):
//
//   auto* state = new app::CheckoutSheetState(inputs, services);
//   state->start();                       // POST /order
//   connect(state, &CheckoutSheetState::closeRequested, ...);   // then closeResult()
//
// Once the sheet has closed, answers still under way change nothing.
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/shop/checkout/card_form.h"
#include "app/screens/shop/checkout/payment_rules.h"
#include "base/json.h"
#include "base/timers.h"

namespace app {

class ApiProvider;
class AppLocalizations;
class LocalizationScope;

// Fixed while the sheet is open.
struct CheckoutInputs {
    base::Json plan = base::Json::object();  // only "id" is read
    double totalPrice = 0;                   // cents: shown, compared, never sent
    std::optional<double> walletBalance;     // cents; none counts as 0
    std::int64_t quantity = 1;               // sent as the order's "amount"
};

struct CheckoutServices {
    QPointer<ApiProvider> provider;
    const LocalizationScope* l10n = nullptr;
    bool directDistribution = false;
    // Phones open an https payment page in the browser; the desktop shows its QR code.
    bool phonePlatform = false;
    std::function<void(const std::string& url)> launchUrl;
};

class CheckoutSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the checkout opener")
    // What the sheet shows; its views switch on it.
    Q_PROPERTY(app::checkout::PaymentState state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
    Q_PROPERTY(QString secondaryLabel READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QString processingText READ processingText NOTIFY changed)
    // Method list: see methodTiles(); the empty-list text when no tile is offered.
    Q_PROPERTY(QVariantList methods READ methods NOTIFY changed)
    Q_PROPERTY(QString noMethodsText READ noMethodsText NOTIFY changed)
    Q_PROPERTY(QString selectedMethod READ selectedMethodText NOTIFY changed)
    // Promotion code.
    Q_PROPERTY(QString promoTitle READ promoTitle NOTIFY changed)
    Q_PROPERTY(QString promoInput READ promoInput NOTIFY changed)
    Q_PROPERTY(QString promoError READ promoError NOTIFY changed)
    Q_PROPERTY(bool promoApplied READ promoApplied NOTIFY changed)
    Q_PROPERTY(QString promoAppliedText READ promoAppliedText NOTIFY changed)
    Q_PROPERTY(QString promoCashbackText READ promoCashbackText NOTIFY changed)
    Q_PROPERTY(bool applyingPromo READ applyingPromo NOTIFY changed)
    Q_PROPERTY(bool promoEnabled READ promoEnabled NOTIFY changed)
    Q_PROPERTY(QString promoBalanceNote READ promoBalanceNote NOTIFY changed)
    Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY changed)
    Q_PROPERTY(QString removeLabel READ removeLabel NOTIFY changed)
    // Card form.
    Q_PROPERTY(app::CardForm* card READ card CONSTANT)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString cardSecureNote READ cardSecureNote NOTIFY changed)
    // Waiting for the payment.
    Q_PROPERTY(QString redirectUrl READ redirectUrlText NOTIFY changed)
    Q_PROPERTY(QString qrCaption READ qrCaption NOTIFY changed)
    Q_PROPERTY(QString giftNote READ giftNote NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString nextCheckText READ nextCheckText NOTIFY changed)
    Q_PROPERTY(int secondsToNextCheck READ secondsToNextCheck NOTIFY changed)
    // The end.
    Q_PROPERTY(QString successText READ successText NOTIFY changed)
    Q_PROPERTY(QString successNote READ successNote NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static constexpr base::Millis kCheckInterval{15000};
    static constexpr base::Millis kTick{1000};
    static constexpr base::Millis kCloseDelay{1000};
    static constexpr int kPollLimit = 60;
    static constexpr int kConfirmAttempts = 3;
    static constexpr base::Millis kConfirmPause{2000};

    CheckoutSheetState(CheckoutInputs inputs, CheckoutServices services, QObject* parent = nullptr);
    ~CheckoutSheetState() override;

    // The set-up: the order is created.
    void start();

    Q_INVOKABLE void selectMethod(const QString& id);
    // The promotion input as typed: letters and digits only, upper case, at most 8.
    Q_INVOKABLE void editPromo(const QString& text);
    Q_INVOKABLE void applyPromoCode();
    Q_INVOKABLE void removePromoCode();
    Q_INVOKABLE void primaryAction();
    // The secondary button and every other close.
    Q_INVOKABLE void close();

    // What the sheet closed with: the CheckoutResult after a success; after a
    // payment that did not end well yet, {"success": false, "order_id",
    // "payment_id", "payment_method"}, with "unconfirmed": true when a payment
    // was sent without a readable answer; else none.
    const std::optional<base::Json>& closeResult() const { return closeResult_; }
    bool closed() const { return closed_; }
    // Closed because the backend refused the chosen method.
    bool methodWasUnavailable() const { return methodUnavailable_; }
    // The CheckoutResult as it is now.
    base::Json checkoutResult() const;

    PaymentState state() const { return state_; }
    const std::optional<std::string>& orderId() const { return orderId_; }
    const std::optional<std::int64_t>& paymentId() const { return paymentId_; }
    const std::optional<std::string>& publishableKey() const { return publishableKey_; }
    const std::vector<std::string>& paymentMethods() const { return paymentMethods_; }
    const std::optional<std::string>& appliedPromoCode() const { return appliedPromoCode_; }
    const std::optional<std::int64_t>& promoDiscount() const { return promoDiscount_; }
    int pollCount() const { return pollCount_; }
    int secondsToNextCheck() const { return secondsToNextCheck_; }
    bool hasSelectedMethod() const { return selectedMethod_ && !selectedMethod_->empty(); }
    bool activationPending() const { return activationPending_; }
    CardForm* card() { return &card_; }

    QString title() const;
    QString totalText() const;
    QString primaryLabel() const;
    bool primaryEnabled() const;
    QString secondaryLabel() const;
    QString processingText() const;
    QVariantList methods() const;
    QString noMethodsText() const;
    QString selectedMethodText() const { return QString::fromStdString(selectedMethod_.value_or("")); }
    QString promoTitle() const;
    QString promoInput() const { return promoInput_; }
    QString promoError() const { return QString::fromStdString(promoError_.value_or("")); }
    bool promoApplied() const { return appliedPromoCode_.has_value(); }
    QString promoAppliedText() const;
    QString promoCashbackText() const;
    bool applyingPromo() const { return applyingPromo_; }
    bool promoEnabled() const { return selectedMethod_ != "balance" && !applyingPromo_; }
    QString promoBalanceNote() const;
    QString applyLabel() const;
    QString removeLabel() const;
    QString cardTitle() const;
    QString cardSecureNote() const;
    QString redirectUrlText() const { return QString::fromStdString(redirectUrl_.value_or("")); }
    QString qrCaption() const;
    QString giftNote() const;
    QString waitingText() const;
    QString progressText() const;
    QString hintText() const;
    QString nextCheckText() const;
    QString successText() const;
    QString successNote() const;
    QString errorText() const;

signals:
    void changed();
    // The sheet is to close; closeResult() tells with what.
    void closeRequested();
    // A payment refused for its method: the sheet has closed without a result and
    // the caller shows the method-unavailable dialog.
    void methodUnavailable();

private:
    using Text = std::string_view (AppLocalizations::*)() const;
    const AppLocalizations* l10n() const;
    std::string text(Text message) const;

    void setState(PaymentState state);
    void failCheckout(std::string message);
    void retryCheckout();
    void showMethodUnavailableDialog();
    void paymentUnconfirmed();
    void startPolling();
    void tick();
    void stopCountdown();
    void openPaymentRedirect();
    void finishClose(std::optional<base::Json> result);
    bool current(std::uint64_t epoch) const { return !closed_ && epoch == epoch_; }

    QCoro::Task<void> createOrder();
    QCoro::Task<void> createPayment(std::optional<std::string> token);
    QCoro::Task<void> payByCard();
    QCoro::Task<void> checkPaymentStatus();
    QCoro::Task<void> lastStatusCheck();
    QCoro::Task<void> confirmAndComplete(std::uint64_t epoch);
    QCoro::Task<void> runPromoCheck(std::string code);
    void completePayment();

    CheckoutInputs inputs_;
    CheckoutServices services_;
    CardForm card_;

    PaymentState state_ = PaymentState::SelectMethod;
    std::optional<std::string> selectedMethod_;
    std::vector<std::string> paymentMethods_;
    std::optional<std::string> orderId_;
    std::optional<std::string> publishableKey_;
    std::optional<std::int64_t> paymentId_;
    std::optional<std::string> redirectUrl_;
    std::optional<std::string> errorMessage_;

    base::TimerHandle countdownTimer_;
    base::TimerHandle closeTimer_;
    std::optional<std::int64_t> nextCheckAtMs_;  // monotonic
    int secondsToNextCheck_ = 0;
    int pollCount_ = 0;

    QString promoInput_;
    std::optional<std::string> appliedPromoCode_;
    std::optional<std::int64_t> promoDiscount_;
    std::optional<std::string> promoError_;
    bool applyingPromo_ = false;

    // The payment was made but the status checks gave up: the retry asks again
    // instead of making a new order.
    bool awaitingConfirmation_ = false;
    // A payment was sent and its answer lost: it may have gone through.
    bool paymentUnconfirmed_ = false;
    // Paid, but the order's confirmation kept failing.
    bool activationPending_ = false;
    bool settling_ = false;
    // Raised by each new order and by the close: older answers are dropped.
    std::uint64_t epoch_ = 0;
    bool closed_ = false;
    bool methodUnavailable_ = false;
    std::optional<base::Json> closeResult_;
};

// The result asks the caller for the post-purchase reloads: a success, or a
// payment that was made and may still succeed.
bool checkoutNeedsReload(const std::optional<base::Json>& result);
bool checkoutSucceeded(const std::optional<base::Json>& result);
// A payment was sent but never confirmed either way.
bool checkoutUnconfirmed(const std::optional<base::Json>& result);

}  // namespace app
