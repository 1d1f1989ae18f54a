// What the checkout sheet shows in each state, from the catalogue in force.
#include "app/foundation/money_text.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/checkout/checkout_sheet_state.h"
#include "app/screens/shop/checkout/payment_methods.h"

namespace app {

namespace {
// The length is passed explicitly because a string_view need not end in a null character; the
// bytes are read as UTF-8.
QString sheetQs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// Pastes `name` as a catalogue accessor without arguments, so texts that take a number or a code
// go through l10n() by hand instead. A null catalogue gives an empty string rather than a crash.
// It relies on l10n() being in scope, hence its use inside the class's members and the #undef at
// the end.
#define KESTRUNE_TEXT(name) (l10n() ? sheetQs(l10n()->name()) : QString())

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a state is added. The return after it covers a value outside the enum.
QString CheckoutSheetState::title() const {
    switch (state_) {
        case PaymentState::SelectMethod:
            return KESTRUNE_TEXT(selectPaymentMethod);
        case PaymentState::Processing:
            return KESTRUNE_TEXT(processingTitle);
        case PaymentState::CardInput:
            return KESTRUNE_TEXT(enterCardDetails);
        case PaymentState::QrCode:
            return KESTRUNE_TEXT(scanToPay);
        case PaymentState::Redirecting:
            return KESTRUNE_TEXT(redirectingTitle);
        case PaymentState::Polling:
            return KESTRUNE_TEXT(confirmingPayment);
        case PaymentState::Success:
            return KESTRUNE_TEXT(paymentSuccessful);
        case PaymentState::Error:
            return KESTRUNE_TEXT(paymentFailed);
    }
    return {};
}

QString CheckoutSheetState::totalText() const {
    // Without a catalogue only the word is lost: the separator and the amount still appear. The
    // price is in cents, the unit in which giftNote() passes the same field to cashbackCents().
    return KESTRUNE_TEXT(total) + ": " + QString::fromStdString(formatMoneyText(inputs_.totalPrice));
}

// The label is chosen apart from primaryEnabled(), so a disabled button still carries text. In the
// three waiting states it serves as a countdown: with secondsToNextCheck_ at 5, the 5 is put into
// the wait text, and Success shares the processing wording.
QString CheckoutSheetState::primaryLabel() const {
    const AppLocalizations* t = l10n();
    if (!t) return {};
    switch (state_) {
        case PaymentState::SelectMethod:
        case PaymentState::CardInput:
            return sheetQs(t->payNow());
        case PaymentState::Processing:
        case PaymentState::Success:
            return sheetQs(t->processingTitle());
        case PaymentState::QrCode:
        case PaymentState::Redirecting:
        case PaymentState::Polling:
            return QString::fromStdString(t->pleaseWaitSeconds(secondsToNextCheck_));
        case PaymentState::Error:
            return sheetQs(t->tryAgain());
    }
    return {};
}

bool CheckoutSheetState::primaryEnabled() const {
    // Tested before the state, so a closed sheet accepts no press even when a method is chosen or
    // the card is complete.
    if (closed_) return false;
    switch (state_) {
        case PaymentState::SelectMethod:
            return hasSelectedMethod();
        case PaymentState::CardInput:
            return card_.complete();
        case PaymentState::Error:
            return true;
        // Processing, the three waiting states and Success end up here: the button is then only a
        // label. A new state is also disabled until it gets a case of its own.
        default:
            return false;
    }
}

QString CheckoutSheetState::secondaryLabel() const {
    // A payment that has gone through but awaits activation is closed, as is a failed one; other
    // combinations read as cancel.
    const bool closing =
        state_ == PaymentState::Error || (state_ == PaymentState::Success && activationPending_);
    return closing ? KESTRUNE_TEXT(close) : KESTRUNE_TEXT(cancel);
}

QString CheckoutSheetState::processingText() const { return KESTRUNE_TEXT(processingTitle); }

QVariantList CheckoutSheetState::methods() const {
    const AppLocalizations* t = l10n();
    if (!t) return {};
    // The fields are filled by position, so this list must follow the declaration order of
    // MethodListInput. The ids and the selection are copied into it.
    MethodListInput input{paymentMethods_, selectedMethod_, services_.directDistribution, inputs_.totalPrice,
                          inputs_.walletBalance};
    return methodTiles(input, *t);
}

QString CheckoutSheetState::noMethodsText() const {
    // Builds the whole tile list just to see whether it is empty. That happens when the order
    // names no method, or when methodTiles() drops each id as unknown or not offered in this
    // distribution.
    return state_ == PaymentState::SelectMethod && methods().isEmpty() ? KESTRUNE_TEXT(notAvailable)
                                                                       : QString();
}

QString CheckoutSheetState::promoTitle() const { return KESTRUNE_TEXT(promoCode); }

QString CheckoutSheetState::promoAppliedText() const {
    const AppLocalizations* t = l10n();
    if (!t || !appliedPromoCode_) return {};
    // A code applied without a known discount is shown as 0 percent off.
    return QString::fromStdString(t->appliedCodePercentOff(*appliedPromoCode_, promoDiscount_.value_or(0)));
}

QString CheckoutSheetState::promoCashbackText() const {
    const AppLocalizations* t = l10n();
    // isCashbackDiscount() is false for an absent discount, which is what makes the dereference
    // below valid. A discount of 100 also stops here, since a free order pays nothing back.
    if (!t || !appliedPromoCode_ || !isCashbackDiscount(promoDiscount_)) return {};
    return QString::fromStdString(t->percentCreditedBackAfterPayment(*promoDiscount_));
}

QString CheckoutSheetState::promoBalanceNote() const {
    // Compared with the backend id from the style table, not with an enum value.
    return selectedMethod_ == "balance" ? KESTRUNE_TEXT(promoNotWithBalance) : QString();
}

QString CheckoutSheetState::applyLabel() const { return KESTRUNE_TEXT(apply); }
QString CheckoutSheetState::removeLabel() const { return KESTRUNE_TEXT(remove); }
QString CheckoutSheetState::cardTitle() const { return KESTRUNE_TEXT(cardInformation); }
QString CheckoutSheetState::cardSecureNote() const { return KESTRUNE_TEXT(paymentsAreSecureAndEncrypted); }

QString CheckoutSheetState::qrCaption() const {
    // The backend id is "wechat_pay", while the enumerator is plain `wechat`; the id is what
    // selectedMethod_ holds.
    return selectedMethod_ == "wechat_pay" ? KESTRUNE_TEXT(openWeChatOnAnotherDevice)
                                           : KESTRUNE_TEXT(scanWithYourPhoneToComplete);
}

QString CheckoutSheetState::giftNote() const {
    const AppLocalizations* t = l10n();
    if (!t || !appliedPromoCode_ || !isCashbackDiscount(promoDiscount_)) return {};
    // The share is rounded to whole cents before it is formatted. A total of 1999 at 15 percent is
    // 299.85, so 300 cents are announced. The discount guard above must stay ahead of this
    // dereference.
    const std::string amount =
        formatMoneyText(static_cast<double>(cashbackCents(inputs_.totalPrice, *promoDiscount_)));
    return QString::fromStdString(t->cashbackCreditedAfterPayment(amount));
}

QString CheckoutSheetState::waitingText() const { return KESTRUNE_TEXT(waitingForPayment); }

QString CheckoutSheetState::progressText() const {
    return state_ == PaymentState::Redirecting ? KESTRUNE_TEXT(completePaymentInYourBrowser)
                                               : KESTRUNE_TEXT(confirmingYourPayment);
}

QString CheckoutSheetState::hintText() const { return KESTRUNE_TEXT(thisMayTakeAMoment); }

QString CheckoutSheetState::nextCheckText() const {
    const AppLocalizations* t = l10n();
    // Uses the same counter as primaryLabel(), so both countdowns agree.
    return t ? QString::fromStdString(t->nextCheckInSeconds(secondsToNextCheck_)) : QString();
}

QString CheckoutSheetState::successText() const { return KESTRUNE_TEXT(paymentSuccessful); }

// Paid, while the plan's activation has not been confirmed.
QString CheckoutSheetState::successNote() const {
    if (!activationPending_) return {};
    // Two catalogue sentences joined by a space; with no catalogue the result is that single
    // space, not an empty string.
    return KESTRUNE_TEXT(confirmingYourPayment) + " " + KESTRUNE_TEXT(thisMayTakeAMoment);
}

QString CheckoutSheetState::errorText() const {
    // An empty message counts as no message, so the sheet never shows a blank error while a
    // catalogue is present.
    if (errorMessage_ && !errorMessage_->empty()) return QString::fromStdString(*errorMessage_);
    return KESTRUNE_TEXT(somethingWentWrong);
}

#undef KESTRUNE_TEXT

}  // namespace app
