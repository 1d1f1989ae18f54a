/*
 * Presents the signed-in account to QML and runs the steps that delete it. The details are
 * computed from the provider on each read, and its changed signal is passed on so that bindings
 * read again. Deletion starts in openAccountDeletion: a guest is logged out at once, a username
 * account is deleted with its password, and any other account goes through a mailed code first.
 * The network steps are coroutines holding a guarded pointer to the model, which is checked again
 * after each wait because the page may have closed. A change that finds no session sends the page
 * away.
 */
#include "app/screens/account/user/account_page_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cctype>

#include "app/api/membership/membership_reading.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/account/user/account_card_texts.h"
#include "app/screens/account/user/account_removal.h"
#include "base/async.h"

namespace app {

namespace {

constexpr std::string_view kTag = "Account";
constexpr base::Millis kDeletedNavigationDelay{500};
constexpr base::Millis kFocusDelay{300};
constexpr base::Millis kResendThrottle{1000};
// toast() takes a plain int because this enum is local to the source file. Any value other than
// success or info is shown as an error.
enum ToastKind { success, error, info };

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, which the bytes of non-ASCII UTF-8 text can
    // be where char is signed; hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

AccountPageModel::AccountPageModel(QObject* parent) : QObject(parent) {}

AccountPageModel::~AccountPageModel() = default;

void AccountPageModel::setContext(AccountContext* context) {
    if (context == context_) return;
    context_ = context;
    // Cut the old provider's connection before api_ is replaced, or its changes would still reach
    // this model.
    if (apiConnection_) disconnect(apiConnection_);
    api_ = context ? context->api() : nullptr;
    if (api_) apiConnection_ = connect(api_, &ApiProvider::changed, this, &AccountPageModel::providerChanged);
    emit contextChanged();
    // Run once by hand, since the new provider may already be without a session and might not
    // signal again.
    providerChanged();
}

void AccountPageModel::setLocaleName(const QString& name) {
    if (name == localeName_) return;
    localeName_ = name;
    emit changed();
}

void AccountPageModel::providerChanged() {
    emit changed();
    // Nobody signed in (never, or the session ended while the page is open):
    // after this frame the page leaves for the sign-in guide.
    if (!api_ || signedIn() || leaving_) return;
    // Nothing resets this, so a burst of provider changes queues a single redirect.
    leaving_ = true;
    QPointer<AccountPageModel> self(this);
    // Queued, so the route changes from the event loop and not in the middle of the provider's
    // signal. The context and router are looked up when the call runs, as either may be gone by
    // then.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->context_ && self->context_->router())
                self->context_->router()->go(QStringLiteral("/profile?showLoginGuide=true"));
        },
        Qt::QueuedConnection);
}

std::string AccountPageModel::text(std::string_view name) const {
    return context_ ? context_->text(name) : "";
}

void AccountPageModel::toast(int kind, const std::string& text) {
    // Without a messenger the toast is dropped silently; callers need not check.
    OstrelMessenger* messenger = context_ ? context_->messenger() : nullptr;
    if (!messenger) return;
    if (kind == success)
        messenger->showSuccess(text);
    else if (kind == info)
        messenger->showInfo(text);
    else
        messenger->showError(text);
}

// ---- details ----

bool AccountPageModel::signedIn() const { return api_ && api_->hasSession(); }
bool AccountPageModel::isGuest() const { return api_ && api_->isGuestUser(); }
bool AccountPageModel::usernameAccount() const { return api_ && api_->hasUsername(); }

QString AccountPageModel::displayName() const {
    if (!api_) return {};
    return isGuest() ? q(text("guestLabel")) : q(api_->displayNameOf());
}

QString AccountPageModel::avatarText() const {
    if (!api_ || isGuest()) return {};
    return q(avatarInitial(displayName().toStdString()));
}

QString AccountPageModel::loginValue() const {
    if (!api_) return {};
    // The guest test comes first, so a guest sees the notice whatever username or address the
    // provider holds.
    if (isGuest()) return q(text("usingTemporaryGuestAccount"));
    if (usernameAccount()) return q(api_->usernameOf().value_or(""));
    return q(api_->emailOf().value_or(""));
}

QString AccountPageModel::userId() const { return api_ ? q(api_->userUuidOf()) : QString(); }
QString AccountPageModel::maskedUserId() const {
    return api_ ? q(maskUserId(api_->userUuidOf())) : QString();
}

QString AccountPageModel::registered() const {
    if (!api_) return QStringLiteral("-");
    // The empty fallback is deliberate in effect: a missing date ends as "-" below instead of as
    // kDefaultRegistrationDate.
    const std::string date = registeredDateText(api_->registrationDateText(), "");
    return date.empty() ? QStringLiteral("-") : q(date);
}

QString AccountPageModel::referral() const {
    if (!api_) return {};
    // The provider's own code wins; the raw user record is the second source. The type is tested
    // there because reading a non-string JSON value as a string throws.
    if (const std::string code = api_->referralCode(); !code.empty()) return q(code);
    const auto& user = api_->user();
    if (user && user->is_object()) {
        const auto it = user->find("referral_code");
        if (it != user->end() && it->is_string()) return q(it->get<std::string>());
    }
    return {};
}

bool AccountPageModel::active() const {
    return api_ && holdsMembership(membershipStanding(api_->membership()));
}

QColor AccountPageModel::statusColor() const {
    return active() ? QColor(0xFF, 0xD7, 0x00) : QColor(0x9E, 0x9E, 0x9E);
}
// The fourth number is the alpha: 0x4D of 0xFF is about 30 %, 0x33 is 20 %, and the glow's 0x1A is
// about 10 %.
QColor AccountPageModel::ringColor() const {
    return active() ? QColor(0xFF, 0xD7, 0x00, 0x4D) : QColor(0x9E, 0x9E, 0x9E, 0x33);
}
QColor AccountPageModel::glowColor() const {
    return active() ? QColor(0xFF, 0xD7, 0x00, 0x4D) : QColor(0, 0, 0, 0x1A);
}

// `message` is the name of a catalogue entry, not the text to show.
void AccountPageModel::copy(const QString& value, const char* message) {
    selectionHaptic();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(value);
    toast(success, text(message));
}

void AccountPageModel::copyUserId() { copy(userId(), "uidCopiedToClipboard"); }
void AccountPageModel::copyReferral() { copy(referral(), "codeCopied"); }

// ---- the deletion steps ----

void AccountPageModel::setPassword(const QString& password) {
    if (password == password_) return;
    password_ = password;
    emit changed();
}

bool AccountPageModel::busy() const { return api_ && api_->loading(); }

QString AccountPageModel::email() const { return api_ ? q(api_->emailOf().value_or("")) : QString(); }

void AccountPageModel::openAccountDeletion() {
    warningHaptic();
    if (isGuest()) {
        // A guest's account is only forgotten on this computer: its backend
        // record and device binding stay for whoever holds the device.
        base::spawn(guestLeaveRun(this), std::string(kTag));
        return;
    }
    showDeletionView_ = true;
    emit changed();
    emit deletionStepEntered();
}

QCoro::Task<void> AccountPageModel::guestLeaveRun(QPointer<AccountPageModel> self) {
    if (!self || !self->api_) co_return;
    // Held separately from the model, because the logout call is made on the provider and the
    // model may be gone when it returns.
    QPointer<ApiProvider> api = self->api_;
    co_await api->logout(true);
    if (self && self->context_ && self->context_->router())
        self->context_->router()->go(QStringLiteral("/profile"));
}

void AccountPageModel::continueDeletion() {
    // The order matters: the throttle is asked only when the step can go ahead, so a tap with an
    // empty password or during loading never reaches it.
    if (!canContinue() || !throttleTap("delete_account_continue")) return;
    base::spawn(continueRun(this), std::string(kTag));
}

QCoro::Task<void> AccountPageModel::continueRun(QPointer<AccountPageModel> self) {
    if (!self || !self->context_ || !self->context_->services().removal) co_return;
    QPointer<AccountRemoval> removal = self->context_->services().removal;
    // Copied before the first wait, so edits to the field during the request do not affect it.
    const std::string password = self->password_.toStdString();
    // A username account has no code step: the password alone decides, and a failure is explained
    // by the provider's last error.
    if (self->usernameAccount()) {
        const bool deleted = co_await removal->deleteUsernameAccount(password);
        if (!self) co_return;
        if (deleted) {
            co_await deletedRun(self);
            co_return;
        }
        const std::string reason = self->api_ ? self->api_->lastError().value_or("") : "";
        self->toast(error, reason.empty() ? self->text("accountDeletionFailed") : reason);
        co_return;
    }
    const base::Json sent = co_await removal->requestAccountDeletionCode(password);
    if (!self) co_return;
    // A reply without a "success" entry counts as a failure.
    if (sent.value("success", false)) {
        self->showCodeStep_ = true;
        self->codeError_.clear();
        emit self->changed();
        emit self->deletionStepEntered();
        // The step has just been announced to the view, so focus waits 300 ms before it is
        // requested. The callback checks `self` because the model can be gone by then.
        self->focusTimer_ = base::Timers::instance().singleShot(kFocusDelay, self, [self] {
            if (self) emit self->focusFirstBox();
        });
        co_return;
    }
    // Here the reason comes from the reply itself, not from the provider's last error. A missing,
    // non-string or empty message falls back to the general failure text.
    const auto message = sent.find("message");
    const std::string reason =
        message != sent.end() && message->is_string() ? message->get<std::string>() : "";
    self->toast(error, reason.empty() ? self->text("accountDeletionFailed") : reason);
}

QCoro::Task<void> AccountPageModel::deletedRun(QPointer<AccountPageModel> self) {
    if (!self) co_return;
    self->toast(success, self->text("accountDeletedSuccessfully"));
    // Leaves the success toast 500 ms before the route changes; the model may be destroyed
    // meanwhile, hence the new check below.
    co_await base::sleepFor(kDeletedNavigationDelay);
    if (self && self->context_ && self->context_->router())
        self->context_->router()->go(QStringLiteral("/profile"));
}

void AccountPageModel::verifyFromButton(const QString& code) {
    // Guards the button only. The sixth box calls verify() directly and so does not pass through
    // the throttle.
    if (busy() || !throttleTap("delete_account_verify")) return;
    verify(code);
}

void AccountPageModel::verify(const QString& code) {
    // Only the length is tested, not that the characters are digits: "12345" sets the error and
    // sends nothing.
    if (code.size() != 6) {
        codeError_ = q(text("enterVerificationCode"));
        emit changed();
        return;
    }
    base::spawn(verifyRun(this, code.toStdString()), std::string(kTag));
}

QCoro::Task<void> AccountPageModel::verifyRun(QPointer<AccountPageModel> self, std::string code) {
    if (!self || !self->context_ || !self->context_->services().removal) co_return;
    QPointer<AccountRemoval> removal = self->context_->services().removal;
    const std::string password = self->password_.toStdString();
    const bool deleted = co_await removal->deleteAccountWithCode(password, std::move(code));
    if (!self) co_return;
    if (deleted) {
        co_await deletedRun(self);
        co_return;
    }
    const std::string reason = self->api_ ? self->api_->lastError().value_or("") : "";
    const std::string lower = lowerCase(reason);
    // The failure is recognised by words in its text, any one of which is enough; "Invalid Code"
    // matches after lower-casing. A reason in another language would normally give only the toast
    // below, without marking the boxes.
    if (lower.find("verification") != std::string::npos || lower.find("invalid") != std::string::npos ||
        lower.find("code") != std::string::npos) {
        self->codeError_ = q(self->text("invalidVerificationCode"));
        emit self->changed();
    }
    self->toast(error, reason.empty() ? self->text("accountDeletionFailed") : reason);
}

void AccountPageModel::codeEdited() {
    // Returning early spares QML a full re-read of the properties on each keystroke when no error
    // is showing.
    if (codeError_.isEmpty()) return;
    codeError_.clear();
    emit changed();
}

void AccountPageModel::resendCode() {
    // The countdown is tested first, so a press during it does not reach the throttle.
    if (resendCountdown_ > 0 || !throttleTap("resend_delete_code_button", kResendThrottle)) return;
    tapHaptic();
    base::spawn(resendRun(this), std::string(kTag));
}

QCoro::Task<void> AccountPageModel::resendRun(QPointer<AccountPageModel> self) {
    if (!self || !self->context_ || !self->context_->services().removal) co_return;
    QPointer<AccountRemoval> removal = self->context_->services().removal;
    const std::string password = self->password_.toStdString();
    const base::Json sent = co_await removal->requestAccountDeletionCode(password);
    if (!self) co_return;
    if (sent.value("success", false)) {
        // Started only after a successful send, so a failed one can be tried again without waiting
        // out the 60 s.
        self->startResendCountdown();
        self->toast(info, self->text("verificationCodeSent"));
        co_return;
    }
    const auto message = sent.find("message");
    const std::string reason =
        message != sent.end() && message->is_string() ? message->get<std::string>() : "";
    self->toast(error, reason.empty() ? self->text("accountDeletionFailed") : reason);
}

void AccountPageModel::startResendCountdown() {
    resendCountdown_ = kResendSeconds;
    emit changed();
    // A timer still running from an earlier send would count down alongside the new one, taking
    // off two per second.
    countdownTimer_.cancel();
    countdownTimer_ = base::Timers::instance().periodic(base::Millis(1000), this, [this] {
        // From 60, the sixtieth tick brings the value to 0 and the next one finds it there and
        // stops the timer, so it never goes negative.
        if (resendCountdown_ <= 0) {
            countdownTimer_.cancel();
            return;
        }
        --resendCountdown_;
        emit changed();
    });
}

void AccountPageModel::leaveDeletion() {
    showDeletionView_ = false;
    // Clearing the password also makes canContinue() false, so coming back to the warning step
    // requires typing it again.
    password_.clear();
    emit changed();
    emit deletionLeft();
}

void AccountPageModel::backFromCode() {
    // showDeletionView_ and the password stay as they are, so the user lands on the warning step
    // with the password still filled in. A running resend countdown also goes on.
    showCodeStep_ = false;
    codeError_.clear();
    // The error is already cleared here, so if emptying the boxes makes the view call
    // codeEdited(), that call returns at once.
    emit clearCode();
    emit changed();
    emit deletionStepEntered();
}

}  // namespace app
