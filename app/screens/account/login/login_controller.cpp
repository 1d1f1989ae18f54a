/*
 * Drives sign-in and password reset from button presses to the account session. A press first runs
 * the field rules synchronously, then spawns a static coroutine that waits for the session and
 * reports by toast, step change or route. The coroutines hold the controller through a QPointer
 * and test it after a wait, since the page may close meanwhile. Bindings refresh through one
 * shared changed signal, which the session's own signal also feeds, so busy follows the session
 * without a copy here. The reset fields survive from step 0 to step 1, because the second request
 * sends the e-mail and new password again along with the code.
 */
#include "app/screens/account/login/login_controller.h"

#include "app/api/discovery_failure.h"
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

}  // namespace

// Without a catalogue the texts stay as default-constructed.
ConnectionFailureTexts connectionFailureTexts(const AppLocalizations* l10n) {
    ConnectionFailureTexts texts;
    if (!l10n) return texts;
    // The array index is cast straight to the reason, so the slots must keep the order of the
    // enum's values, counted from 0.
    for (std::size_t i = 0; i < texts.texts.size(); ++i)
        texts.texts[i] = discoveryFailureHint(static_cast<DiscoveryFailureReason>(i), *l10n);
    return texts;
}

LoginController::LoginController(QObject* parent) : QObject(parent) {}

LoginController::~LoginController() { disconnect(sessionConnection_); }

void LoginController::setContext(AccountFormsContext* context) {
    if (context_ == context) return;
    // The old session must be let go before the pointer changes, or its signal would go on
    // refreshing this page. Disconnecting a connection that was never made does nothing.
    disconnect(sessionConnection_);
    context_ = context;
    if (context_ && context_->session())
        sessionConnection_ =
            connect(context_->session(), &AccountSession::changed, this, &LoginController::changed);
    emit contextChanged();
    emit changed();
}

bool LoginController::hasSession() const { return context_ && context_->session(); }
bool LoginController::busy() const { return hasSession() && context_->session()->isLoading(); }

// The comparison keeps a two-way binding from echoing the same text back and forth. Typing leaves
// the error text alone; it is worked out again at the next press.
void LoginController::setIdentifier(const QString& text) {
    if (identifier_ == text) return;
    identifier_ = text;
    emit changed();
}
void LoginController::setPassword(const QString& text) {
    if (password_ == text) return;
    password_ = text;
    emit changed();
}
void LoginController::setResetEmail(const QString& text) {
    if (resetEmail_ == text) return;
    resetEmail_ = text;
    emit changed();
}
void LoginController::setNewPassword(const QString& text) {
    if (newPassword_ == text) return;
    newPassword_ = text;
    emit changed();
}
void LoginController::setConfirmPassword(const QString& text) {
    if (confirmPassword_ == text) return;
    confirmPassword_ = text;
    emit changed();
}

void LoginController::toggleObscurePassword() {
    tapHaptic();
    obscurePassword_ = !obscurePassword_;
    emit changed();
}
void LoginController::toggleObscureNewPassword() {
    tapHaptic();
    obscureNewPassword_ = !obscureNewPassword_;
    emit changed();
}
void LoginController::toggleObscureConfirmPassword() {
    tapHaptic();
    obscureConfirmPassword_ = !obscureConfirmPassword_;
    emit changed();
}

// Gives an empty string while there is no context or catalogue, so callers need no test of their
// own.
std::string LoginController::messageText(MessageId id) const {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    return l10n ? std::string(l10n->text(id)) : std::string();
}

QString LoginController::message(MessageId id) const { return QString::fromStdString(messageText(id)); }

void LoginController::showError(const std::string& text) const {
    if (context_ && context_->messenger()) context_->messenger()->showError(text);
}

void LoginController::loginPressed() {
    // busy() is asked first, so a press during a running request never reaches the throttle.
    if (busy() || !throttleTap("login_button")) return;
    // Both rules run before either result is acted on, so two bad fields show their messages
    // together, and a field that has become valid loses its old one.
    const FieldMessage identifierRule = validateLoginIdentifier(utf8(identifier_));
    const FieldMessage passwordRule = validateLoginPassword(utf8(password_));
    identifierError_ = identifierRule ? message(*identifierRule) : QString();
    passwordError_ = passwordRule ? message(*passwordRule) : QString();
    emit changed();
    if (identifierRule || passwordRule) return;
    if (!hasSession()) {
        showError(messageText(MessageId::serviceUnavailable));
        return;
    }
    // The identifier is trimmed just as its rule trims it; the password goes as typed.
    base::spawn(loginFlow(this, trimBlanks(utf8(identifier_)), utf8(password_)), "LoginScreen");
}

QCoro::Task<void> LoginController::loginFlow(QPointer<LoginController> self, std::string identifier,
                                             std::string password) {
    // The texts are gathered before the wait, while the caller's session check still vouches for
    // self and its context. Afterwards neither may be there.
    LoginTexts texts;
    texts.fallbackText = self->messageText(MessageId::loginFailed);
    texts.connectionErrorText = self->messageText(MessageId::unableToConnectToServer);
    texts.failureTexts = connectionFailureTexts(self->context_->localizations());
    QPointer<AccountSession> session = self->context_->session();
    const bool signedIn =
        co_await session->login(std::move(identifier), std::move(password), std::move(texts));
    if (!self || !self->context_) co_return;
    // A raw pointer is enough here, because it is used before the next wait.
    OstrelMessenger* messenger = self->context_->messenger();
    if (!signedIn) {
        // The session can vanish during its own request, hence the test. An absent or empty error
        // text falls back to the general failure message.
        const auto& error = session ? session->lastErrorText() : std::nullopt;
        self->showError(error && !error->empty() ? *error : self->messageText(MessageId::loginFailed));
        co_return;
    }
    if (messenger) messenger->showSuccess(self->messageText(MessageId::welcomeBack));
    // Leaves the welcome toast on screen for half a second before the page changes. The page may
    // close in that time, so everything is tested again below.
    co_await base::Timers::instance().sleep(kSuccessPause);
    if (self && self->context_ && self->context_->router())
        self->context_->router()->go(QStringLiteral("/dashboard"));
}

void LoginController::openResetFlow() {
    tapHaptic();
    const std::string identifier = trimBlanks(utf8(identifier_));
    // The same test that makes validateResetEmail refuse a username, made here so the user learns
    // it on opening the flow.
    const bool username =
        !identifier.empty() && identifier.find('@') == std::string::npos && matchesUsername(identifier);
    if (username && context_ && context_->messenger())
        context_->messenger()->showInfo(messageText(MessageId::usernameAccountCannotReset));
    showResetFlow_ = true;
    resetClosing_ = false;
    resetStep_ = 0;
    // A username is not carried over, since it could not be reset. Other text is, even if
    // incomplete: " ann@x " opens the flow with "ann@x" for the user to finish.
    resetEmail_ = username ? QString() : QString::fromStdString(identifier);
    resetEmailError_.clear();
    emit changed();
}

// Back undoes one layer at a time: step 1 returns to step 0 with its fields kept, step 0 closes
// the flow, and the plain sign-in form leaves for the profile page.
void LoginController::backPressed() {
    if (!showResetFlow_) {
        if (context_ && context_->router()) context_->router()->go(QStringLiteral("/profile"));
        return;
    }
    // While the exit plays, further presses are swallowed, so a second closing coroutine cannot
    // start.
    if (resetClosing_) return;
    if (resetStep_ > 0) {
        --resetStep_;
        emit changed();
        return;
    }
    base::spawn(closeResetFlow(this), "LoginScreen");
}

QCoro::Task<void> LoginController::closeResetFlow(QPointer<LoginController> self) {
    self->resetClosing_ = true;
    emit self->changed();
    // The flow stays visible for the 600 ms of its exit. Clearing the fields before the wait would
    // show them emptying during the animation.
    co_await base::Timers::instance().sleep(kResetTransition);
    if (!self) co_return;
    self->resetClosing_ = false;
    self->showResetFlow_ = false;
    self->resetStep_ = 0;
    self->resetEmail_.clear();
    self->newPassword_.clear();
    self->confirmPassword_.clear();
    self->resetEmailError_.clear();
    emit self->clearCodeRequested();
    emit self->changed();
}

void LoginController::registerPressed() {
    tapHaptic();
    if (context_ && context_->router()) context_->router()->push(QStringLiteral("/register"));
}

void LoginController::resetActionPressed(const QString& code) {
    if (busy()) return;
    // The throttle sits behind the busy test and covers both steps under one key.
    if (!throttleTap("reset_password_button")) return;
    mediumHaptic();
    if (resetStep_ == 0) {
        sendResetCodePressed();
    } else {
        resetPasswordPressed(code);
    }
}

void LoginController::resetCodeCompleted(const QString& code) {
    // A code completed outside step 1 is ignored.
    if (resetStep_ == 1) resetPasswordPressed(code);
}

void LoginController::sendResetCodePressed() {
    const FieldMessage emailRule = validateResetEmail(utf8(resetEmail_));
    resetEmailError_ = emailRule ? message(*emailRule) : QString();
    emit changed();
    if (emailRule) return;
    // The e-mail fault is shown at its field, but a password fault comes as a toast. The new
    // password is checked already here because it travels with the request for the code.
    if (const FieldMessage check = checkResetPasswords(utf8(newPassword_), utf8(confirmPassword_))) {
        showError(messageText(*check));
        return;
    }
    if (!hasSession()) {
        showError(messageText(MessageId::serviceUnavailable));
        return;
    }
    base::spawn(sendCodeFlow(this, trimBlanks(utf8(resetEmail_)), utf8(newPassword_)), "LoginScreen");
}

QCoro::Task<void> LoginController::sendCodeFlow(QPointer<LoginController> self, std::string email,
                                                std::string password) {
    QPointer<AccountSession> session = self->context_->session();
    const CodeRequestResult sent = co_await session->sendResetCode(std::move(email), std::move(password));
    if (!self || !self->context_) co_return;
    if (!sent.success) {
        self->showError(sent.message && !sent.message->empty()
                            ? *sent.message
                            : self->messageText(MessageId::passwordResetFailed));
        co_return;
    }
    if (OstrelMessenger* messenger = self->context_->messenger())
        messenger->showSuccess(self->messageText(MessageId::verificationCodeSent));
    // The step moves only after the session reports success, so a failed request leaves the user
    // at step 0 with the fields intact. The boxes are emptied so a code from an earlier mail does
    // not linger.
    self->resetStep_ = 1;
    emit self->clearCodeRequested();
    emit self->changed();
}

void LoginController::resetPasswordPressed(const QString& code) {
    const std::string digits = utf8(code);
    if (characterCount(digits) != 6) {
        showError(messageText(MessageId::enterSixDigitCode));
        return;
    }
    if (!hasSession()) return;
    // E-mail and password are read from the fields again, as filled in at step 0.
    base::spawn(resetFlow(this, trimBlanks(utf8(resetEmail_)), utf8(newPassword_), digits), "LoginScreen");
}

QCoro::Task<void> LoginController::resetFlow(QPointer<LoginController> self, std::string email,
                                             std::string password, std::string code) {
    QPointer<AccountSession> session = self->context_->session();
    const bool reset =
        co_await session->resetPassword(std::move(email), std::move(password), std::move(code));
    if (!self || !self->context_) co_return;
    if (!reset) {
        // The conditional makes a temporary optional, and the const reference keeps it alive to
        // the end of this block.
        const auto& error = session ? session->lastErrorText() : std::nullopt;
        self->showError(error && !error->empty() ? *error
                                                 : self->messageText(MessageId::passwordResetFailed));
        co_return;
    }
    if (OstrelMessenger* messenger = self->context_->messenger())
        messenger->showSuccess(self->messageText(MessageId::passwordResetSuccessfully));
    // Goes on at once, without the pause that loginFlow makes for its toast.
    if (AppRouter* router = self->context_->router()) router->go(QStringLiteral("/dashboard"));
}

}  // namespace app
