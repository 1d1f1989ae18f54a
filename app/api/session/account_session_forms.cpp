// The account forms' operations of the session: the password reset and the sign-up.
#include "app/api/api_response.h"
#include "app/api/session/account_session.h"
#include "app/api/session/password_reset.h"
#include "app/api/session/session_store.h"
#include "app/api/session/sign_up.h"
#include "app/foundation/platform_info.h"

namespace app {

namespace {

constexpr const char* kCodeFailedText = "Failed to send verification code";

// An empty message in the answer counts as none, so a refusal without a text still leaves
// something to show in lastErrorText_.
std::string messageOr(const base::Json& answer, const char* fallback) {
    std::string message = answerMessage(answer);
    return message.empty() ? fallback : message;
}

// The answer created an account and its session (not just a mailed code).
bool createdSession(const base::Json& answer) {
    // Only the presence of the key decides: {"code": 0, "data": {"token": "t"}} counts as a
    // created session, while a "data" that is missing, null or an object without "token" does not.
    auto data = answer.find("data");
    return data != answer.end() && data->is_object() && data->contains("token");
}

}  // namespace

// The settings' device record wins; the device is collected afresh only when settingsDeviceInfo()
// has none to give.
base::Json AccountSession::formDeviceInfo() const {
    if (auto device = settingsDeviceInfo()) return *device;
    return deviceInfoJson(collectDeviceInfo());
}

// Runs one form action under the busy flag and turns its outcome into a plain bool. The flag
// callback holds a QPointer instead of `this`, because the session can be destroyed while the
// action is still waiting on the network.
QCoro::Task<bool> AccountSession::runBusy(std::function<QCoro::Task<bool>()> action) {
    QPointer<AccountSession> self(this);
    std::function<void(bool)> busy = [self](bool flag) {
        if (self) self->setBusy(flag);
    };
    CallResult<bool> result = co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self) co_return false;
    // The text is replaced only when the call itself did not succeed, so a text that an action
    // stored before answering false stays in place. An outcome without a value counts as false.
    if (!result.success) lastErrorText_ = result.error;
    emit changed();
    co_return result.value.value_or(false);
}

// The action can answer only a bool, so the text of an accepted request travels back through the
// shared `message`. A refusal's text comes from lastErrorText_ instead, written by resetCodeAction
// or by runBusy.
QCoro::Task<CodeRequestResult> AccountSession::sendResetCode(std::string email, std::string newPassword) {
    QPointer<AccountSession> self(this);
    auto message = std::make_shared<std::optional<std::string>>();
    const base::Json device = formDeviceInfo();
    // The lambda is not a coroutine itself: it passes its captures by value to a static one, whose
    // frame then owns the copies. A coroutine lambda would read them through the closure, which
    // may be gone after the first suspension.
    std::function<QCoro::Task<bool>()> action = [self, email, newPassword, device, message]() {
        return resetCodeAction(self, email, newPassword, device, message);
    };
    const bool sent = co_await runBusy(std::move(action));
    if (!self) co_return CodeRequestResult{};
    if (sent) co_return CodeRequestResult{true, *message};
    co_return CodeRequestResult{false, lastErrorText_};
}

QCoro::Task<bool> AccountSession::resetCodeAction(QPointer<AccountSession> self, std::string email,
                                                  std::string password, base::Json device,
                                                  std::shared_ptr<std::optional<std::string>> message) {
    const base::Json answer = co_await sendPasswordResetCode(std::move(email), std::move(password), device);
    if (!self) co_return false;
    // On success the optional is set even when the answer's message is empty; there is no fallback
    // text here, unlike for a refusal.
    if (answerCode(answer) == 0) {
        *message = answerMessage(answer);
        co_return true;
    }
    self->lastErrorText_ = messageOr(answer, kCodeFailedText);
    co_return false;
}

QCoro::Task<bool> AccountSession::resetPassword(std::string email, std::string newPassword,
                                                std::string code) {
    // No check of `self` is needed after runBusy here, since only the local result is used from
    // then on.
    QPointer<AccountSession> self(this);
    const base::Json device = formDeviceInfo();
    std::function<QCoro::Task<bool>()> action = [self, email, newPassword, code, device]() {
        return resetAction(self, email, newPassword, code, device);
    };
    const bool reset = co_await runBusy(std::move(action));
    co_return reset;
}

QCoro::Task<bool> AccountSession::resetAction(QPointer<AccountSession> self, std::string email,
                                              std::string password, std::string code, base::Json device) {
    if (!self) co_return false;
    const base::Json answer = co_await resetPasswordWithCode(self->service_, std::move(email),
                                                             std::move(password), std::move(code), device);
    if (!self) co_return false;
    if (answerCode(answer) != 0) {
        self->lastErrorText_ = messageOr(answer, "Password reset failed");
        co_return false;
    }
    // The reset has already succeeded at this point, so the loads below do not change the answer:
    // it stays true even when the session object disappears between them. Each await can outlive
    // the session, hence the new check before each hook.
    co_await self->refreshUserData(false);
    if (self && self->hooks_.refreshMembership) co_await self->hooks_.refreshMembership();
    if (self && self->hooks_.loadShopData) co_await self->hooks_.loadShopData();
    co_return true;
}

QCoro::Task<bool> AccountSession::registerAccount(std::optional<std::string> email, std::string password,
                                                  std::optional<std::string> username,
                                                  std::optional<std::string> code,
                                                  std::optional<std::string> referrer) {
    // The tunnel is stopped before the device record is built and before runBusy raises the busy
    // flag. The service receives the same record that goes into the form's request, and gets it
    // before that request starts.
    QPointer<AccountSession> self(this);
    co_await stopTunnelForAuth();
    if (!self) co_return false;
    const base::Json device = formDeviceInfo();
    if (service_) service_->setAuthDeviceInfo(device);
    SignUpForm form{std::move(email), std::move(password), std::move(username), std::move(code),
                    std::move(referrer)};
    std::function<QCoro::Task<bool>()> action = [self, form, device]() {
        return registerAction(self, form, device);
    };
    const bool registered = co_await runBusy(std::move(action));
    co_return registered;
}

QCoro::Task<bool> AccountSession::registerAction(QPointer<AccountSession> self, SignUpForm form,
                                                 base::Json device) {
    if (!self) co_return false;
    // Read before the form is moved into the request, because afterwards its referrer can no
    // longer be relied on. An empty referrer counts as none.
    const bool invited = form.referrer && !form.referrer->empty();
    // The app:: qualifier is needed: inside the class the plain name finds the member
    // registerAccount, not the free function.
    const base::Json answer = co_await app::registerAccount(self->service_, std::move(form), device);
    if (!self) co_return false;
    if (answerCode(answer) != 0) {
        self->lastErrorText_ = messageOr(answer, "Registration failed");
        co_return false;
    }
    // Only a created account claims: a mailed code leaves the previous session
    // (a guest's, say), whose bonuses are not this sign-up's.
    if (!createdSession(answer)) co_return true;
    co_await self->refreshUserData(false);
    // The claims' own results are ignored, so a bonus that is refused does not turn a finished
    // registration into a failure.
    if (self && self->hooks_.claimBonus) co_await self->hooks_.claimBonus("welcome_bonus");
    if (self && invited && self->hooks_.claimBonus) co_await self->hooks_.claimBonus("refer_bonus");
    co_return true;
}

QCoro::Task<bool> AccountSession::sendSignupCode(std::string email, std::string password) {
    QPointer<AccountSession> self(this);
    co_await stopTunnelForAuth();
    if (!self) co_return false;
    const base::Json device = formDeviceInfo();
    if (service_) service_->setAuthDeviceInfo(device);
    // The code request is the registration request with username, code and referrer left at their
    // defaults.
    SignUpForm form;
    form.email = std::move(email);
    form.password = std::move(password);
    std::function<QCoro::Task<bool>()> action = [self, form, device]() {
        return signupCodeAction(self, form, device);
    };
    const bool sent = co_await runBusy(std::move(action));
    co_return sent;
}

QCoro::Task<bool> AccountSession::signupCodeAction(QPointer<AccountSession> self, SignUpForm form,
                                                   base::Json device) {
    if (!self) co_return false;
    const base::Json answer = co_await app::registerAccount(self->service_, std::move(form), device);
    if (!self) co_return false;
    // Unlike registerAction, an accepted answer ends here: no user data is refreshed and no bonus
    // is claimed.
    if (answerCode(answer) == 0) co_return true;
    self->lastErrorText_ = messageOr(answer, kCodeFailedText);
    co_return false;
}

}  // namespace app
