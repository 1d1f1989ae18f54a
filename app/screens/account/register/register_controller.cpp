/*
 * Runs account sign-up by two routes: a username is registered in one request, while an e-mail
 * address is first sent a code and registered once that code is entered. Setters and toggles store
 * the form's state and emit changed(), which also passes on changes in the session and the API
 * provider. Button handlers check throttle, form and session, then spawn static coroutines that
 * talk to the session and report through messages, error texts and the router. Those session
 * coroutines use the context before their first wait, so hasSession() must hold when they are
 * spawned. They keep the controller by QPointer and test it after a wait before using it again.
 */
#include "app/screens/account/register/register_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/api/provider/api_provider.h"
#include "app/api/session/account_session.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/account/login/account_form_rules.h"
#include "base/async.h"

namespace app {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// Case-insensitive search: only the text is lowered, so the word must be passed in lower case.
// "Username Already Taken" matches "already taken".
bool mentions(std::string text, std::string_view word) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

}  // namespace

RegisterController::RegisterController(QObject* parent) : QObject(parent) {}

RegisterController::~RegisterController() {
    disconnect(sessionConnection_);
    disconnect(apiConnection_);
}

// The old connections are dropped first, so a replaced context's session and provider can no
// longer trigger changed() here. Null is accepted: it leaves nothing connected, and bonusDays(),
// busy() and the message helpers fall back to empty results.
void RegisterController::setContext(AccountFormsContext* context) {
    if (context_ == context) return;
    disconnect(sessionConnection_);
    disconnect(apiConnection_);
    context_ = context;
    if (context_ && context_->session())
        sessionConnection_ =
            connect(context_->session(), &AccountSession::changed, this, &RegisterController::changed);
    if (context_ && context_->api())
        apiConnection_ = connect(context_->api(), &ApiProvider::changed, this, &RegisterController::changed);
    emit contextChanged();
    emit changed();
}

void RegisterController::setFromPurchase(bool fromPurchase) {
    if (fromPurchase_ == fromPurchase) return;
    fromPurchase_ = fromPurchase;
    emit changed();
}

// Covers both a missing context and a context without a session; busy() relies on it, so without a
// session the form counts as idle.
bool RegisterController::hasSession() const { return context_ && context_->session(); }
bool RegisterController::busy() const { return hasSession() && context_->session()->isLoading(); }

void RegisterController::setUsername(const QString& text) {
    const QString filtered = filterUsernameInput(text);
    // Announced even when the filter kept the old text, so the field shows it again.
    username_ = filtered;
    emit changed();
}
void RegisterController::setEmail(const QString& text) {
    if (email_ == text) return;
    email_ = text;
    emit changed();
}
void RegisterController::setPassword(const QString& text) {
    if (password_ == text) return;
    password_ = text;
    emit changed();
}
void RegisterController::setConfirmPassword(const QString& text) {
    if (confirmPassword_ == text) return;
    confirmPassword_ = text;
    emit changed();
}
// Like setUsername(), this announces every call, so a field holding rejected characters is set
// back to the filtered text.
void RegisterController::setInvitationCode(const QString& text) {
    invitationCode_ = filterInvitationCodeInput(text);
    emit changed();
}

void RegisterController::toggleObscurePassword() {
    tapHaptic();
    obscurePassword_ = !obscurePassword_;
    emit changed();
}
void RegisterController::toggleObscureConfirmPassword() {
    tapHaptic();
    obscureConfirmPassword_ = !obscureConfirmPassword_;
    emit changed();
}
void RegisterController::setAgeConfirmed(bool ticked) {
    selectionHaptic();
    ageConfirmed_ = ticked;
    emit changed();
}
void RegisterController::setTermsAccepted(bool ticked) {
    selectionHaptic();
    termsAccepted_ = ticked;
    emit changed();
}

// Choosing the mode already in use returns before the haptic. The text typed for the other mode is
// kept, so switching back loses nothing.
void RegisterController::selectMode(bool email) {
    if (emailMode_ == email) return;
    selectionHaptic();
    emailMode_ = email;
    emit changed();
}

// The first entry named "refer_bonus" decides: if its "days" is missing or not a number the result
// is 0, and later entries are not tried. Fractions are cut towards zero, so 7.9 gives 7.
int RegisterController::bonusDays() const {
    if (!context_) return 0;
    const base::Json bonuses = context_->bonusList();
    if (!bonuses.is_array()) return 0;
    for (const base::Json& bonus : bonuses) {
        if (!bonus.is_object() || bonus.value("name", std::string()) != "refer_bonus") continue;
        auto days = bonus.find("days");
        if (days == bonus.end() || !days->is_number()) return 0;
        return static_cast<int>(std::trunc(days->get<double>()));
    }
    return 0;
}

std::string RegisterController::messageText(MessageId id) const {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    return l10n ? std::string(l10n->text(id)) : std::string();
}

QString RegisterController::message(MessageId id) const { return QString::fromStdString(messageText(id)); }

// Without a context or messenger the text is dropped silently.
void RegisterController::showError(const std::string& text) const {
    if (context_ && context_->messenger()) context_->messenger()->showError(text);
}

// Prefers the session's own error text; a missing or empty one gives the localized fallback, so
// the user doesn't get a blank message while localizations are available.
std::string RegisterController::lastErrorOr(MessageId fallback) const {
    const AccountSession* session = context_ ? context_->session() : nullptr;
    if (session && session->lastErrorText() && !session->lastErrorText()->empty())
        return *session->lastErrorText();
    return messageText(fallback);
}

// A code left empty after trimming becomes nullopt, so the session is told there is no referrer
// instead of being given an empty one.
std::optional<std::string> RegisterController::referrer() const {
    std::string code = trimBlanks(utf8(invitationCode_));
    if (code.empty()) return std::nullopt;
    return code;
}

bool RegisterController::validateSignupForm() {
    // Both identity errors are cleared, since only the current mode's field is checked below and
    // the other mode's old error would otherwise stay.
    usernameError_.clear();
    emailError_.clear();
    const FieldMessage identity =
        emailMode_ ? validateSignupEmail(utf8(email_)) : validateSignupUsername(utf8(username_));
    (emailMode_ ? emailError_ : usernameError_) = identity ? message(*identity) : QString();
    const FieldMessage passwordRule = validateSignupPassword(utf8(password_));
    passwordError_ = passwordRule ? message(*passwordRule) : QString();
    const FieldMessage confirmRule = validateConfirmPassword(utf8(confirmPassword_), utf8(password_));
    confirmError_ = confirmRule ? message(*confirmRule) : QString();
    emit changed();
    // All three field checks have run by now, so the user sees every field error at once. The two
    // tick boxes are tested only when the fields pass, and the first one missing is reported as a
    // message, not beside a field.
    if (identity || passwordRule || confirmRule) return false;
    if (!ageConfirmed_) {
        showError(messageText(MessageId::pleaseConfirmAtLeast13));
        return false;
    }
    if (!termsAccepted_) {
        showError(messageText(MessageId::pleaseAcceptTermsAndPrivacy));
        return false;
    }
    return true;
}

void RegisterController::submitPressed() {
    // In username mode the button is deaf while a sign-up runs; in e-mail mode
    // only the throttle guards the code request.
    if (!emailMode_ && busy()) return;
    // The throttle comes before validation, so a tap it rejects changes no error text and shows no
    // message.
    if (!throttleTap("register_continue_button")) return;
    if (!validateSignupForm()) return;
    if (!hasSession()) {
        showError(messageText(MessageId::serviceUnavailable));
        return;
    }
    if (emailMode_) {
        // The e-mail is trimmed but the password goes as typed. The invitation code isn't part of
        // this request; verifyFlow() reads it later.
        base::spawn(codeRequestFlow(this, trimBlanks(utf8(email_)), utf8(password_)), "RegisterScreen");
    } else {
        base::spawn(registerFlow(this, trimBlanks(utf8(username_)), utf8(password_), referrer()),
                    "RegisterScreen");
    }
}

QCoro::Task<void> RegisterController::registerFlow(QPointer<RegisterController> self, std::string username,
                                                   std::string password,
                                                   std::optional<std::string> referrer) {
    // Held by QPointer because the session can be destroyed during the request; it is tested again
    // before its error text is read.
    QPointer<AccountSession> session = self->context_->session();
    std::optional<std::string> noEmail, noCode;
    std::optional<std::string> name = std::move(username);
    const bool registered = co_await session->registerAccount(
        std::move(noEmail), std::move(password), std::move(name), std::move(noCode), std::move(referrer));
    if (!self || !self->context_) co_return;
    if (registered) {
        co_await leaveAfterSuccess(self);
        co_return;
    }
    // If the session has gone, the error is empty and the general failure message is shown.
    const std::string error = session && session->lastErrorText() ? *session->lastErrorText() : std::string();
    if (mentions(error, "already taken")) {
        self->showError(self->messageText(MessageId::usernameAlreadyTaken));
    } else {
        self->showError(error.empty() ? self->messageText(MessageId::registrationFailed) : error);
    }
}

QCoro::Task<void> RegisterController::leaveAfterSuccess(QPointer<RegisterController> self) {
    if (OstrelMessenger* messenger = self->context_->messenger())
        messenger->showSuccess(self->messageText(MessageId::registrationSuccessful));
    co_await base::Timers::instance().sleep(kSuccessPause);
    // The page may have closed during the pause. A context lost meanwhile is handled by
    // leaveRegistration(), which then does nothing.
    if (self) self->leaveRegistration(true);
}

void RegisterController::leaveRegistration(bool result) {
    AppRouter* router = context_ ? context_->router() : nullptr;
    if (!router) return;
    // Only a purchase visit with a page beneath it can hand the result back. At depth 1 there is
    // nothing to return to, so it takes a route like an ordinary visit: the dashboard on success,
    // the profile otherwise.
    if (fromPurchase_ && router->depth() > 1) {
        router->popWithResult(result);
        return;
    }
    router->go(result ? QStringLiteral("/dashboard") : QStringLiteral("/profile"));
}

QCoro::Task<void> RegisterController::codeRequestFlow(QPointer<RegisterController> self, std::string email,
                                                      std::string password) {
    QPointer<AccountSession> session = self->context_->session();
    const bool sent = co_await session->sendSignupCode(std::move(email), std::move(password));
    if (!self || !self->context_) co_return;
    if (!sent) {
        self->showError(self->lastErrorOr(MessageId::registrationFailed));
        co_return;
    }
    // The code step opens only after the code was sent. Resetting codeStepClosing_ lets
    // backPressed() close the newly opened step.
    self->showCodeStep_ = true;
    self->codeStepClosing_ = false;
    self->codeError_.clear();
    emit self->changed();
    co_await focusLater(self);
}

QCoro::Task<void> RegisterController::focusLater(QPointer<RegisterController> self) {
    co_await base::Timers::instance().sleep(kFocusDelay);
    // The step may have been closed during the delay, so it is tested again before asking for
    // focus.
    if (self && self->showCodeStep_) emit self->focusFirstBoxRequested();
}

void RegisterController::verifyPressed(const QString& code) {
    if (busy() || !throttleTap("verify_code_button")) return;
    codeCompleted(code);
}

void RegisterController::codeCompleted(const QString& code) {
    const std::string digits = utf8(code);
    // Only the number of characters is tested here: "12345" sets codeError_ and sends nothing,
    // while any six characters go on to the session.
    if (characterCount(digits) != 6) {
        codeError_ = message(MessageId::enterSixDigitCode);
        emit changed();
        return;
    }
    if (!hasSession()) {
        showError(messageText(MessageId::serviceUnavailable));
        return;
    }
    base::spawn(verifyFlow(this, digits), "RegisterScreen");
}

// Editing removes a shown code error; without one it returns early, so ordinary typing emits
// nothing.
void RegisterController::codeEdited() {
    if (codeError_.isEmpty()) return;
    codeError_.clear();
    emit changed();
}

QCoro::Task<void> RegisterController::verifyFlow(QPointer<RegisterController> self, std::string code) {
    QPointer<AccountSession> session = self->context_->session();
    // E-mail, password and invitation code are taken from the form as it stands when this flow
    // starts. The username is passed as nullopt, which sets this call apart from the one in
    // registerFlow().
    std::optional<std::string> email = trimBlanks(utf8(self->email_));
    std::string password = utf8(self->password_);
    std::optional<std::string> noUsername;
    std::optional<std::string> digits = std::move(code);
    std::optional<std::string> referrer = self->referrer();
    const bool registered = co_await session->registerAccount(
        std::move(email), std::move(password), std::move(noUsername), std::move(digits), std::move(referrer));
    if (!self || !self->context_) co_return;
    if (registered) {
        co_await leaveAfterSuccess(self);
        co_return;
    }
    const std::string error = session && session->lastErrorText() ? *session->lastErrorText() : std::string();
    // An error naming either word is replaced by the localized code message, both in codeError_
    // and as a message. Other errors are only shown as a message, in the session's own words.
    if (mentions(error, "verification") || mentions(error, "invalid")) {
        self->codeError_ = self->message(MessageId::invalidVerificationCode);
        emit self->changed();
        self->showError(self->messageText(MessageId::invalidVerificationCode));
        co_return;
    }
    self->showError(error.empty() ? self->messageText(MessageId::registrationFailed) : error);
}

void RegisterController::resendPressed() {
    if (resendCountdown_ >= 1) return;
    // The countdown starts only once the send has succeeded, so this one-second throttle is what
    // holds back quick repeat taps before then. A failed send starts no countdown, and the user
    // can try again.
    if (!throttleTap("resend_code_button", base::Millis(1000))) return;
    tapHaptic();
    if (!hasSession()) return;
    base::spawn(resendFlow(this, trimBlanks(utf8(email_)), utf8(password_)), "RegisterScreen");
}

QCoro::Task<void> RegisterController::resendFlow(QPointer<RegisterController> self, std::string email,
                                                 std::string password) {
    QPointer<AccountSession> session = self->context_->session();
    const bool sent = co_await session->sendSignupCode(std::move(email), std::move(password));
    if (!self || !self->context_) co_return;
    if (!sent) {
        self->showError(self->lastErrorOr(MessageId::registrationFailed));
        co_return;
    }
    self->startResendCountdown();
    if (OstrelMessenger* messenger = self->context_->messenger())
        messenger->showInfo(self->messageText(MessageId::verificationCodeSent));
}

void RegisterController::startResendCountdown() {
    resendCountdown_ = kResendSeconds;
    // One countdown at a time: a running one sees the new generation and ends.
    const int generation = ++countdownGeneration_;
    emit changed();
    base::spawn(countdown(this, generation), "RegisterScreen");
}

QCoro::Task<void> RegisterController::countdown(QPointer<RegisterController> self, int generation) {
    while (true) {
        co_await base::Timers::instance().sleep(kCountdownTick);
        // If this run has generation 3 and a new countdown makes it 4, this one ends at its next
        // tick, so the seconds are never taken off twice.
        if (!self || self->countdownGeneration_ != generation) co_return;
        // From 2 left, two ticks give 1 and then 0, and the third tick ends the loop without a
        // change.
        if (self->resendCountdown_ < 1) co_return;
        --self->resendCountdown_;
        emit self->changed();
    }
}

void RegisterController::signInPressed() {
    tapHaptic();
    AppRouter* router = context_ ? context_->router() : nullptr;
    if (router && router->depth() > 1) router->pop();
}

void RegisterController::backPressed() {
    if (showCodeStep_) {
        // While the step is closing, further back presses are swallowed: they neither start a
        // second close nor leave the page.
        if (!codeStepClosing_) base::spawn(closeCodeStep(this), "RegisterScreen");
        return;
    }
    leaveRegistration(false);
}

QCoro::Task<void> RegisterController::closeCodeStep(QPointer<RegisterController> self) {
    // showCodeStep_ stays true during the transition, so the step is still there while it closes.
    // Afterwards the flags, the error and the entered code are cleared together; a running resend
    // countdown is left alone.
    self->codeStepClosing_ = true;
    emit self->changed();
    co_await base::Timers::instance().sleep(kCodeStepTransition);
    if (!self) co_return;
    self->codeStepClosing_ = false;
    self->showCodeStep_ = false;
    self->codeError_.clear();
    emit self->clearCodeRequested();
    emit self->changed();
}

void RegisterController::openTermsOfUse() {
    tapHaptic();
    base::spawn(openLegal(this, "user_agreement", MessageId::termsOfUse), "RegisterScreen");
}

void RegisterController::openPrivacyPolicy() {
    tapHaptic();
    base::spawn(openLegal(this, "privacy_policy", MessageId::privacyPolicy), "RegisterScreen");
}

QCoro::Task<void> RegisterController::openLegal(QPointer<RegisterController> self, std::string key,
                                                MessageId title) {
    // The two open methods spawn this without checking for a context, so it is tested here.
    if (!self->context_) co_return;
    QPointer<AccountFormsContext> context = self->context_;
    const std::optional<std::string> text = co_await context->legalText(std::move(key));
    // A missing or empty text opens nothing and shows no error. The title is looked up after the
    // wait, from the localizations in use by then.
    if (!self || !text || text->empty()) co_return;
    emit self->legalDocumentRequested(self->message(title), QString::fromStdString(*text));
}

}  // namespace app
