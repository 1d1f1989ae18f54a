/*
 * Runs a checkout from order to paid order as a state machine that QML draws. start() creates the
 * order, the user picks a method, and createPayment() sends the payment, by way of payByCard()
 * when a card token is needed. A payment not settled at once is checked on a countdown until it is
 * paid, declined or out of checks; a paid one goes through confirmAndComplete(). Coroutines
 * survive their waits by a QPointer to the sheet and the epoch they began in, and finishClose() is
 * where each way of closing ends.
 */
#include "app/screens/shop/checkout/checkout_sheet_state.h"

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/kit/text_formatters.h"
#include "app/foundation/ui/haptics.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/checkout/card_token_request.h"
#include "app/screens/shop/checkout/checkout_client.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

constexpr const char* kTag = "Payment";
constexpr const char* kFailedOrder = "Failed to create order";
constexpr const char* kFailedPayment = "Failed to create payment";

const char* flag(bool value) { return value ? "true" : "false"; }

std::string planIdOf(const base::Json& plan) {
    if (!plan.is_object()) return "";
    auto it = plan.find("id");
    return it == plan.end() ? std::string() : base::textOf(*it);
}

// Gives none for a missing key, a string such as "7" or a fraction such as 7.5; nothing is
// converted.
std::optional<std::int64_t> integerAt(const base::Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::string textAt(const base::Json& data, const char* key) {
    auto it = data.find(key);
    return it == data.end() ? std::string() : base::textOf(*it);
}

}  // namespace

CheckoutSheetState::CheckoutSheetState(CheckoutInputs inputs, CheckoutServices services, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), services_(std::move(services)) {
    // The card form's own changes redraw the pay button.
    connect(&card_, &CardForm::checksChanged, this, &CheckoutSheetState::changed);
}

CheckoutSheetState::~CheckoutSheetState() {
    closed_ = true;
    countdownTimer_.cancel();
    closeTimer_.cancel();
}

const AppLocalizations* CheckoutSheetState::l10n() const {
    return services_.l10n ? services_.l10n->localizations() : nullptr;
}

// Takes the catalogue entry as a pointer to member function. Without localizations the text is
// empty, and the failure that uses it still reaches the Error state.
std::string CheckoutSheetState::text(Text message) const {
    const AppLocalizations* t = l10n();
    return t ? std::string((t->*message)()) : std::string();
}

void CheckoutSheetState::start() { base::spawn(createOrder(), kTag); }

void CheckoutSheetState::setState(PaymentState state) {
    state_ = state;
    emit changed();
}

void CheckoutSheetState::failCheckout(std::string message) {
    // The message is set before the state, because setState() emits and QML reads both at that
    // moment.
    errorMessage_ = std::move(message);
    setState(PaymentState::Error);
}

// ---- the order ----

QCoro::Task<void> CheckoutSheetState::createOrder() {
    QPointer<CheckoutSheetState> self(this);
    // Raising the epoch makes this the current run. After each wait, `self` is tested first, since
    // the sheet may be gone, then the epoch; a run that has been overtaken stops without touching
    // the state.
    const std::uint64_t epoch = ++epoch_;
    awaitingConfirmation_ = false;
    setState(PaymentState::Processing);
    const CheckoutClientState client = co_await prepareCheckoutClient(services_.provider);
    if (!self || !self->current(epoch)) co_return;
    if (client == CheckoutClientState::noProvider)
        co_return failCheckout(text(&AppLocalizations::serviceUnavailable));
    // Unlike createPayment(), this tells a missing provider from a missing sign-in and words them
    // differently.
    if (client == CheckoutClientState::noToken)
        co_return failCheckout(text(&AppLocalizations::pleaseLoginToContinue));

    const std::string productId = planIdOf(inputs_.plan);
    try {
        base::logDebug(
            kTag, "createOrder: productId=" + productId + ", quantity=" + std::to_string(inputs_.quantity));
        auto call = OrderApi().postOrder(productId, inputs_.quantity);
        const ApiResponse<Order> answer = co_await call;
        if (!self || !self->current(epoch)) co_return;
        base::logDebug(kTag, std::string("createOrder response: success=") + flag(answer.code == 0) +
                                 ", orderId=" + (answer.data ? answer.data->id : std::string()));
        if (answer.code != 0 || !answer.data)
            co_return failCheckout(answer.message.empty() ? kFailedOrder : answer.message);
        // May throw, so it runs before the assignments. Otherwise the order id and methods could
        // be the new order's while the key was still the old one's.
        std::optional<std::string> key = publishableKeyOf(*answer.data);
        orderId_ = answer.data->id;
        paymentMethods_ = answer.data->paymentMethods;
        // The card path pays this order, so it needs this order's key (or none).
        publishableKey_ = std::move(key);
        // A payment belongs to one order; an id kept from an earlier order would send the status
        // checks and close() after the wrong payment.
        paymentId_.reset();
        redirectUrl_.reset();
        setState(PaymentState::SelectMethod);
    } catch (const std::exception& e) {
        if (!self || !self->current(epoch)) co_return;
        base::logDebug(kTag, std::string("createOrder error: ") + e.what());
        failCheckout(std::string(kFailedOrder) + ": " + e.what());
    }
}

// Selecting only marks the method; paying starts with primaryAction(). The id is looked up among
// the tiles on offer, so an unknown or disabled one changes nothing.
void CheckoutSheetState::selectMethod(const QString& id) {
    if (state_ != PaymentState::SelectMethod) return;
    const std::string chosen = id.toStdString();
    for (const QVariant& tile : methods()) {
        const QVariantMap t = tile.toMap();
        if (t.value("id").toString() != id) continue;
        if (!t.value("enabled").toBool()) return;
        tapHaptic();
        selectedMethod_ = chosen;
        emit changed();
        return;
    }
}

// ---- paying ----

QCoro::Task<void> CheckoutSheetState::createPayment(std::optional<std::string> token) {
    if (!orderId_ || !selectedMethod_) co_return;
    const std::string method = *selectedMethod_;
    if (method == "balance" && appliedPromoCode_)
        co_return failCheckout(text(&AppLocalizations::promoNotWithBalance));
    if (method == "card" && !token && !isFreeOrder(promoDiscount_))
        co_return setState(PaymentState::CardInput);

    QPointer<CheckoutSheetState> self(this);
    // The epoch is read, not raised: the payment continues the run of its order, and a close or a
    // retry in between ends it.
    const std::uint64_t epoch = epoch_;
    setState(PaymentState::Processing);
    const CheckoutClientState client = co_await prepareCheckoutClient(services_.provider);
    if (!self || !self->current(epoch)) co_return;
    if (client != CheckoutClientState::ready)
        co_return failCheckout(text(&AppLocalizations::pleaseLoginToContinue));

    const std::string orderId = *orderId_;
    try {
        base::logDebug(kTag, "createPayment: orderId=" + orderId + ", method=" + method +
                                 ", hasToken=" + flag(token.has_value()) +
                                 ", hasPromo=" + flag(appliedPromoCode_.has_value()));
        auto call = PaymentApi().postPayment(method, orderId, appliedPromoCode_, std::move(token));
        const ApiResponse<base::Json> answer = co_await call;
        if (!self || !self->current(epoch)) co_return;
        // An empty object stands in for missing data, so that the log line can look up its keys.
        const base::Json data = answer.data.value_or(base::Json::object());
        base::logDebug(kTag, std::string("createPayment response: success=") + flag(answer.code == 0) +
                                 ", paymentId=" + textAt(data, "id") + ", status=" + textAt(data, "status"));
        // Sent, but what became of it is unknown: a success code without its data counts too.
        if (answer.unconfirmed || (answer.code == 0 && !answer.data)) co_return paymentUnconfirmed();
        if (answer.code != 0 || !answer.data) {
            // A refusal of the method itself closes the sheet and is explained in a dialog over
            // the page, while other refusals stay in the sheet as an error.
            if (isPaymentMethodError(answer.message)) co_return showMethodUnavailableDialog();
            co_return failCheckout(answer.message.empty() ? kFailedPayment : answer.message);
        }
        // Without a whole-number id the status checks have nothing to ask about: they only count
        // up to the limit.
        paymentId_ = integerAt(data, "id");
        auto url = data.find("redirect_url");
        if (url != data.end() && !url->is_null())
            redirectUrl_ = base::textOf(*url);
        else
            redirectUrl_.reset();
        // The discount of the payment replaces the one from the promotion check; if the answer has
        // none, the earlier value stays.
        if (auto discount = integerAt(data, "promo_discount")) promoDiscount_ = discount;
        const std::string status = textAt(data, "status");
        // Tested before the redirect, since a payment that is already settled needs no payment
        // page.
        if (isPaidStatus(status)) co_return co_await confirmAndComplete(epoch);
        if (redirectUrl_ && !redirectUrl_->empty()) co_return openPaymentRedirect();
        startPolling();
    } catch (const std::exception& e) {
        if (!self || !self->current(epoch)) co_return;
        base::logDebug(kTag, std::string("createPayment error: ") + e.what());
        // The exception may itself name the method as the cause. Its text goes to the log; the
        // user sees the general message.
        if (isPaymentMethodError(e.what())) co_return showMethodUnavailableDialog();
        failCheckout(kFailedPayment);
    }
}

// The money may have moved: nothing is sent again by itself, and the retry goes
// back to the methods of the same order rather than cancelling it.
void CheckoutSheetState::paymentUnconfirmed() {
    base::logDebug(kTag, "createPayment: no readable answer, the payment is unconfirmed");
    // Set before the failure is shown. close() then reports the payment as pending even without an
    // id, and retryCheckout() keeps the order instead of deleting it.
    paymentUnconfirmed_ = true;
    failCheckout(text(&AppLocalizations::paymentNotConfirmed));
}

// Exchanges the card for a token first, then goes on into createPayment() within the same epoch. A
// failure at the token step ends in the Error state before any payment has been created.
QCoro::Task<void> CheckoutSheetState::payByCard() {
    QPointer<CheckoutSheetState> self(this);
    const std::uint64_t epoch = epoch_;
    setState(PaymentState::Processing);
    CardTokenTexts texts{text(&AppLocalizations::paymentConfigurationError),
                         text(&AppLocalizations::invalidExpiryDate),
                         text(&AppLocalizations::failedToProcessCard)};
    auto call = createStripeToken(publishableKey_, card_.details(), std::move(texts));
    CardTokenOutcome outcome = co_await call;
    if (!self || !self->current(epoch)) co_return;
    if (!outcome.token) co_return failCheckout(std::move(outcome.message));
    co_await createPayment(std::move(outcome.token));
}

// ---- the payment page and the status checks ----

void CheckoutSheetState::openPaymentRedirect() {
    const std::string url = redirectUrl_.value_or("");
    // The address and the platform decide the view. The state is set before startPolling(), which
    // keeps Redirecting and QrCode as they are and turns other states into Polling.
    switch (redirectViewFor(url, services_.phonePlatform)) {
        case RedirectView::refused:
            // Not shown and not polled: a page that is not https could be read or changed on its way.
            base::logDebug(kTag, "openPaymentRedirect: refused an address that is not https");
            return failCheckout(text(&AppLocalizations::paymentConfigurationError));
        case RedirectView::browser:
            setState(PaymentState::Redirecting);
            if (services_.launchUrl) {
                try {
                    services_.launchUrl(url);
                } catch (const std::exception& e) {
                    base::logDebug(kTag, std::string("Failed to launch URL: ") + e.what());
                }
            }
            break;
        case RedirectView::qrCode:
            setState(PaymentState::QrCode);
            break;
    }
    startPolling();
}

void CheckoutSheetState::startPolling() {
    // Each payment gets the full number of checks, and an earlier countdown is cancelled so that
    // two never run side by side.
    pollCount_ = 0;
    countdownTimer_.cancel();
    base::logDebug(kTag, "startPolling: paymentId=" +
                             (paymentId_ ? std::to_string(*paymentId_) : std::string()) + ", interval=15s");
    // The countdown is a deadline on the monotonic clock, not a count of ticks. A late tick or a
    // change of the system time therefore does not shift the next check.
    nextCheckAtMs_ = base::Timers::instance().monotonicMs() + kCheckInterval.count();
    secondsToNextCheck_ = static_cast<int>(kCheckInterval.count() / 1000);
    countdownTimer_ = base::Timers::instance().periodic(kTick, this, [this] { tick(); });
    if (state_ != PaymentState::QrCode && state_ != PaymentState::Redirecting)
        setState(PaymentState::Polling);
    else
        emit changed();
}

void CheckoutSheetState::stopCountdown() {
    countdownTimer_.cancel();
    // Without a deadline tick() returns at once, so a tick that still arrives starts no check.
    nextCheckAtMs_.reset();
}

void CheckoutSheetState::tick() {
    if (!nextCheckAtMs_) return;
    // Whole seconds, rounded down: 14999 ms left shows 14, and 999 ms left gives 0, which starts
    // the check. It can thus run just under a second before the deadline.
    const std::int64_t left = (*nextCheckAtMs_ - base::Timers::instance().monotonicMs()) / 1000;
    if (left > 0) {
        if (left != secondsToNextCheck_) {
            secondsToNextCheck_ = static_cast<int>(left);
            emit changed();
        }
        return;
    }
    // The next deadline is set before the check is spawned. A check that runs at once may call
    // stopCountdown(), and setting the deadline afterwards would undo that.
    nextCheckAtMs_ = base::Timers::instance().monotonicMs() + kCheckInterval.count();
    secondsToNextCheck_ = static_cast<int>(kCheckInterval.count() / 1000);
    emit changed();
    base::spawn(checkPaymentStatus(), kTag);
}

QCoro::Task<void> CheckoutSheetState::checkPaymentStatus() {
    if (!orderId_) co_return;
    // Each call counts, also one that gets no answer. With a limit of 10, calls 1 to 9 would be
    // ordinary checks and the tenth would stop the countdown and hand over to lastStatusCheck().
    if (++pollCount_ >= kPollLimit) {
        stopCountdown();
        co_return co_await lastStatusCheck();
    }
    QPointer<CheckoutSheetState> self(this);
    const std::uint64_t epoch = epoch_;
    try {
        const CheckoutClientState client = co_await prepareCheckoutClient(services_.provider);
        // The countdown goes on while a check waits, so two checks can overlap. The state and
        // settling_ are therefore tested again after each wait: an answer that comes after the
        // payment was settled must not change the outcome.
        if (!self || !self->current(epoch) || !isWaitingState(state_) || settling_) co_return;
        // Being unable to ask is no verdict on the payment; the next tick tries again.
        if (client != CheckoutClientState::ready || !paymentId_) co_return;
        base::logDebug(kTag, "checkPaymentStatus: paymentId=" + std::to_string(*paymentId_) +
                                 ", pollCount=" + std::to_string(pollCount_));
        auto call = PaymentApi().putPaymentConfirm(*paymentId_);
        const ApiResponse<base::Json> answer = co_await call;
        if (!self || !self->current(epoch) || !isWaitingState(state_) || settling_) co_return;
        // An error code here speaks of the request, not of the payment, so the countdown
        // continues.
        if (answer.code != 0 || !answer.data) co_return;
        const std::string status = textAt(*answer.data, "status");
        base::logDebug(kTag, "checkPaymentStatus response: status=" + status);
        if (isPaidStatus(status)) {
            stopCountdown();
            co_return co_await confirmAndComplete(epoch);
        }
        if (isFailedStatus(status)) {
            stopCountdown();
            failCheckout(text(&AppLocalizations::paymentWasDeclined));
        }
    } catch (const std::exception& e) {
        // Swallowed on purpose of the polling: a failed request costs one of the counted checks
        // and nothing else.
        if (self) base::logDebug(kTag, std::string("checkPaymentStatus error: ") + e.what());
    }
}

// The checks gave up: one more look, then the word that the payment is still
// being confirmed and the orders will show it; the retry asks once more.
QCoro::Task<void> CheckoutSheetState::lastStatusCheck() {
    QPointer<CheckoutSheetState> self(this);
    const std::uint64_t epoch = epoch_;
    // Stays empty when nothing could be asked or read. An empty status is neither paid nor failed
    // and so ends as "still being confirmed".
    std::string status;
    try {
        const CheckoutClientState client = co_await prepareCheckoutClient(services_.provider);
        // No test for a waiting state here, unlike in checkPaymentStatus(): a retry arrives in
        // Processing.
        if (!self || !self->current(epoch) || settling_) co_return;
        if (client == CheckoutClientState::ready && paymentId_) {
            base::logDebug(kTag, "checkPaymentStatus: paymentId=" + std::to_string(*paymentId_) +
                                     ", pollCount=" + std::to_string(pollCount_));
            auto call = PaymentApi().putPaymentConfirm(*paymentId_);
            const ApiResponse<base::Json> answer = co_await call;
            if (!self || !self->current(epoch) || settling_) co_return;
            if (answer.code == 0 && answer.data) status = textAt(*answer.data, "status");
            base::logDebug(kTag, "checkPaymentStatus response: status=" + status);
        }
    } catch (const std::exception& e) {
        if (!self || !self->current(epoch)) co_return;
        base::logDebug(kTag, std::string("checkPaymentStatus error: ") + e.what());
    }
    if (isPaidStatus(status)) co_return co_await confirmAndComplete(epoch);
    if (isFailedStatus(status)) {
        // With the flag down and the payment id kept, a retry offers the methods of the same order
        // again.
        awaitingConfirmation_ = false;
        co_return failCheckout(text(&AppLocalizations::paymentWasDeclined));
    }
    // Tells retryCheckout() to ask about this payment once more rather than start another.
    awaitingConfirmation_ = true;
    failCheckout(text(&AppLocalizations::paymentVerificationTimedOut));
}

// ---- the end ----

// Every way to a paid order confirms it; a confirmation that keeps failing
// leaves the payment shown as received with the activation still to come.
QCoro::Task<void> CheckoutSheetState::confirmAndComplete(std::uint64_t epoch) {
    // Overlapping checks can both see the payment as paid; the first one in does the confirming
    // and the others leave.
    if (settling_) co_return;
    settling_ = true;
    stopCountdown();
    QPointer<CheckoutSheetState> self(this);
    bool confirmed = false;
    const std::string orderId = orderId_.value_or("");
    for (int attempt = 1; attempt <= kConfirmAttempts && !confirmed; ++attempt) {
        // The pause comes before each attempt but the first, so a confirmation that works at once
        // costs no delay and the last failure is not followed by a wait.
        if (attempt > 1) {
            co_await base::Timers::instance().sleep(kConfirmPause);
            if (!self || !self->current(epoch)) co_return;
        }
        try {
            base::logDebug(kTag, "confirmOrder: orderId=" + orderId);
            auto call = OrderApi().confirmOrder(orderId);
            const ApiResponse<Order> answer = co_await call;
            if (!self || !self->current(epoch)) co_return;
            // An error code and an exception count alike as a failed attempt, and the loop goes on
            // until its limit.
            confirmed = answer.code == 0;
        } catch (const std::exception& e) {
            if (!self || !self->current(epoch)) co_return;
            base::logDebug(kTag, std::string("confirmOrder error: ") + e.what());
        }
    }
    settling_ = false;
    awaitingConfirmation_ = false;
    if (!confirmed) {
        // The payment did go through, so the end is still Success. The flag keeps the sheet open
        // for the user to read, and the membership is refreshed in case the activation has already
        // happened.
        activationPending_ = true;
        if (services_.provider) base::spawn(services_.provider->refreshMembership(), kTag);
    }
    completePayment();
}

void CheckoutSheetState::completePayment() {
    stopCountdown();
    setState(PaymentState::Success);
    // With the activation still to come the sheet stays until the user has read it.
    if (activationPending_) return;
    // finishClose() cancels this timer, so a user who closes first does not get a second close.
    closeTimer_ = base::Timers::instance().singleShot(kCloseDelay, this, [this] {
        if (!closed_) finishClose(checkoutResult());
    });
}

base::Json CheckoutSheetState::checkoutResult() const {
    base::Json r = base::Json::object();
    r["success"] = true;
    r["order_id"] = orderId_ ? base::Json(*orderId_) : base::Json(nullptr);
    r["payment_id"] = paymentId_ ? base::Json(*paymentId_) : base::Json(nullptr);
    r["payment_method"] = selectedMethod_ ? base::Json(*selectedMethod_) : base::Json(nullptr);
    // True only with a promotion applied and a discount that counts as cashback; the opener's
    // caller uses it to lead on to the wallet.
    r["cashback_credited"] = appliedPromoCode_.has_value() && isCashbackDiscount(promoDiscount_);
    return r;
}

// There are three endings. A success gives the full result; a payment that was begun or is
// unconfirmed gives one with "success" false, which makes checkoutNeedsReload() true; before any
// payment there is no result at all.
void CheckoutSheetState::close() {
    if (closed_) return;
    if (state_ == PaymentState::Success) return finishClose(checkoutResult());
    if (paymentId_ || paymentUnconfirmed_) {
        base::Json pending = base::Json::object();
        pending["success"] = false;
        pending["order_id"] = orderId_ ? base::Json(*orderId_) : base::Json(nullptr);
        pending["payment_id"] = paymentId_ ? base::Json(*paymentId_) : base::Json(nullptr);
        pending["payment_method"] = selectedMethod_ ? base::Json(*selectedMethod_) : base::Json(nullptr);
        if (paymentUnconfirmed_) pending["unconfirmed"] = true;
        return finishClose(std::move(pending));
    }
    finishClose(std::nullopt);
}

// The order of steps matters. Raising the epoch and cancelling the timers stops the work still
// running, and the result is stored before closeRequested() goes out, because the waiting opener
// can resume inside that emit and read it.
void CheckoutSheetState::finishClose(std::optional<base::Json> result) {
    closed_ = true;
    ++epoch_;
    countdownTimer_.cancel();
    closeTimer_.cancel();
    nextCheckAtMs_.reset();
    closeResult_ = std::move(result);
    card_.clear();
    promoInput_.clear();
    emit closeRequested();
}

void CheckoutSheetState::showMethodUnavailableDialog() {
    // Set before finishClose(), as the opener may ask methodWasUnavailable() as soon as
    // closeRequested() is emitted.
    methodUnavailable_ = true;
    finishClose(std::nullopt);
    emit methodUnavailable();
}

// ---- the buttons ----

void CheckoutSheetState::primaryAction() {
    // The button means something different in each state; states not listed, such as Processing or
    // Polling, have no action.
    if (closed_ || !primaryEnabled()) return;
    switch (state_) {
        case PaymentState::SelectMethod:
            mediumHaptic();
            base::spawn(createPayment(std::nullopt), kTag);
            break;
        case PaymentState::CardInput:
            mediumHaptic();
            base::spawn(payByCard(), kTag);
            break;
        case PaymentState::Error:
            retryCheckout();
            break;
        default:
            break;
    }
}

// A retry never leaves two unpaid orders behind: an order with a payment that
// did not go through is paid again, one without a payment is cancelled and
// replaced; after the checks gave up, the payment is only asked about again.
void CheckoutSheetState::retryCheckout() {
    errorMessage_.reset();
    if (awaitingConfirmation_ && paymentId_) {
        setState(PaymentState::Processing);
        // checkPaymentStatus() raises the count first, so one below the limit sends it directly to
        // lastStatusCheck() without a new countdown.
        pollCount_ = kPollLimit - 1;
        base::spawn(checkPaymentStatus(), kTag);
        return;
    }
    if (orderId_ && (paymentId_ || paymentUnconfirmed_)) {
        // Drops the answers still on their way for the old payment, which could otherwise change
        // the state while the user picks a method.
        ++epoch_;
        paymentId_.reset();
        redirectUrl_.reset();
        setState(PaymentState::SelectMethod);
        return;
    }
    setState(PaymentState::SelectMethod);
    if (orderId_) {
        // The call takes the order id before the reset below. It runs on its own: the new order
        // does not wait for the old one to be deleted.
        auto cancel = OrderApi().deleteOrder(*orderId_);
        base::spawn(std::move(cancel), kTag);
        orderId_.reset();
    }
    base::spawn(createOrder(), kTag);
}

// ---- the promotion code ----

void CheckoutSheetState::editPromo(const QString& typed) {
    // Filtering comes before the cut, so separators use up none of the eight places: "ab-12 cd34x"
    // becomes "AB12CD34". Only ASCII letters and digits pass.
    const std::vector<kit::TextInputFormatter> rules{
        [](const kit::TextEditValue& v) {
            return kit::filterCharacters(v, [](QChar c) {
                const char16_t u = c.unicode();
                return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
            });
        },
        kit::upperCaseFormatter, [](const kit::TextEditValue& v) { return kit::limitLength(v, 8); }};
    const QString shown = kit::applyFormatters(rules, kit::TextEditValue::caretAtEnd(typed)).text;
    if (shown == promoInput_) return;
    promoInput_ = shown;
    emit changed();
}

void CheckoutSheetState::applyPromoCode() {
    // The balance takes no promotion; createPayment() refuses the same pair when the method is
    // chosen after the code.
    if (closed_ || selectedMethod_ == "balance") return;
    const std::string code = promoInput_.trimmed().toUpper().toStdString();
    if (!isWellFormedPromoCode(code)) {
        promoError_ = text(&AppLocalizations::promoCodeMustBe8Characters);
        emit changed();
        return;
    }
    // One check at a time, so that two answers cannot overwrite each other. The code is handed
    // over as a copy, and typing on does not change what is being checked.
    if (applyingPromo_) return;
    tapHaptic();
    applyingPromo_ = true;
    promoError_.reset();
    emit changed();
    base::spawn(runPromoCheck(code), kTag);
}

QCoro::Task<void> CheckoutSheetState::runPromoCheck(std::string code) {
    QPointer<CheckoutSheetState> self(this);
    try {
        auto call = PromoApi().postPromoCode(code);
        const ApiResponse<base::Json> answer = co_await call;
        // Tests for a closed sheet but not the epoch: the promotion belongs to the sheet, so it
        // outlasts a retry with a new order.
        if (!self || self->closed_) co_return;
        if (answer.code != 0 || !answer.data) {
            appliedPromoCode_.reset();
            promoDiscount_.reset();
            promoError_ = answer.message;
        } else {
            auto it = answer.data->find("discount");
            // A missing or null discount is accepted, and the code applies without a known
            // percentage. A value that is present must be a whole number from 0 to 100: 15 is
            // applied, while 12.5, "15" and 101 are refused.
            const bool present = it != answer.data->end() && !it->is_null();
            const std::optional<std::int64_t> discount = integerAt(*answer.data, "discount");
            if (present && (!discount || *discount < 0 || *discount > 100)) {
                // A discount that is no whole percent cannot be applied.
                appliedPromoCode_.reset();
                promoDiscount_.reset();
                promoError_ = text(&AppLocalizations::somethingWentWrong);
            } else {
                appliedPromoCode_ = code;
                promoDiscount_ = discount;
                promoError_.reset();
            }
        }
    } catch (const std::exception& e) {
        if (!self || self->closed_) co_return;
        // A failed check also removes a code that was applied before, so the price shown does not
        // rest on it.
        appliedPromoCode_.reset();
        promoDiscount_.reset();
        promoError_ = e.what();
    }
    // Reached after success, refusal and exception alike; without it applyPromoCode() would accept
    // no further code.
    applyingPromo_ = false;
    emit changed();
}

void CheckoutSheetState::removePromoCode() {
    selectionHaptic();
    appliedPromoCode_.reset();
    promoDiscount_.reset();
    promoError_.reset();
    promoInput_.clear();
    emit changed();
}

bool checkoutSucceeded(const std::optional<base::Json>& result) {
    return result && result->is_object() && result->value("success", false) == true;
}

bool checkoutNeedsReload(const std::optional<base::Json>& result) {
    if (checkoutSucceeded(result)) return true;
    // No result means that no payment was begun, so there is nothing to load again.
    if (!result || !result->is_object()) return false;
    if (checkoutUnconfirmed(result)) return true;
    // A payment id without success is a payment still open, whose outcome the page has to fetch.
    auto it = result->find("payment_id");
    return it != result->end() && !it->is_null();
}

bool checkoutUnconfirmed(const std::optional<base::Json>& result) {
    return result && result->is_object() && result->value("unconfirmed", false) == true;
}

}  // namespace app
