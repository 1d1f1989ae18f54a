/*
 * Runs the account flows on top of the service: password sign-in, silent guest creation, session
 * check and local logout. The first three end in refreshUserData on success, which loads the
 * signed-in data and passes it on through hooks_; listeners learn of new state through changed()
 * and read lastErrorText_ for a failed sign-in or check. The object can be deleted while a flow is
 * suspended, so the coroutines hold a QPointer to it and test that after an await before they
 * touch members again.
 */
#include "app/api/session/account_session.h"

#include "app/api/api_response.h"
#include "app/api/guarded.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/session/auth_check.h"
#include "app/api/session/local_logout.h"
#include "app/api/session/session_store.h"
#include "app/api/session/session_tunnel.h"
#include "app/api/session/sign_in.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/settings_store.h"
#include "base/log.h"
#include "base/timers.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";
constexpr std::int64_t kRecentBonusStatusMs = 30'000;

// The bonuses of the bonus status when it was stored at most 30 s ago.
std::optional<base::Json> recentBonusStatusList(const ApiService& service) {
    if (!service.bonusStatus() || !service.bonusStatusAtMs()) return std::nullopt;
    // Measured on the wall clock because bonusStatusAtMs is a wall clock time; a status stored at
    // 10,000 ms is used at 40,000 ms but not at 40,001 ms.
    if (base::Timers::instance().wallMs() - *service.bonusStatusAtMs() > kRecentBonusStatusMs)
        return std::nullopt;
    const base::Json& status = *service.bonusStatus();
    auto data = status.find("data");
    if (data == status.end() || !data->is_object()) return std::nullopt;
    auto bonuses = data->find("bonuses");
    // An empty array passes and counts as a known list of no bonuses, so refreshUserData does not
    // load them again.
    if (bonuses == data->end() || !bonuses->is_array()) return std::nullopt;
    return *bonuses;
}

}  // namespace

AccountSession::AccountSession(ApiService* service, QObject* parent) : QObject(parent), service_(service) {}

void AccountSession::setSettingsStore(SettingsStore* settings) { settings_ = settings; }

void AccountSession::setBusy(bool busy) {
    isLoading_ = busy;
    // Cleared only when work begins; the closing call with false must leave the text that the
    // action has just set.
    if (busy) lastErrorText_.reset();
    emit changed();
}

std::optional<base::Json> AccountSession::settingsDeviceInfo() const {
    if (settings_ && settings_->deviceInfo()) return deviceInfoJson(*settings_->deviceInfo());
    return std::nullopt;
}

std::string AccountSession::failureTextOr(const LoginTexts& texts, const std::string& otherwise) const {
    const auto& failure = NetworkManager::instance().lastFailure();
    // Needs both the caller's texts and a recorded discovery failure; if either is missing, the
    // given text is used.
    if (texts.failureTexts && failure) return texts.failureTexts->textFor(failure->reason);
    return otherwise;
}

QCoro::Task<void> AccountSession::stopTunnelForAuth() {
    QPointer<AccountSession> self(this);
    if (!tunnel_ || !tunnel_->tunnelUp()) co_return;
    base::logInfo(kTag, "[ApiProvider] Stopping OSTREL service before auth API call");
    co_await tunnel_->stopTunnel();
    // Waits for at most kTunnelStopPolls sleeps and then goes on even if the tunnel still reports
    // being up. The session object and the tunnel are tested on each round because either can go
    // away during a sleep.
    for (int poll = 0; poll < kTunnelStopPolls && self && tunnel_ && tunnel_->tunnelUp(); ++poll)
        co_await base::Timers::instance().sleep(kTunnelStopPoll);
    resetSharedHttpClient();
}

QCoro::Task<bool> AccountSession::login(std::string identifier, std::string password, LoginTexts texts) {
    QPointer<AccountSession> self(this);
    RootClient& client = RootClient::instance();
    // Without an endpoint the sign-in fails here, before the tunnel is stopped or the busy flag is
    // raised.
    if (!client.hasEndpoint()) {
        const std::string unknown = texts.failureTexts
                                        ? texts.failureTexts->textFor(DiscoveryFailureReason::unknown)
                                        : texts.fallbackText.value_or("Login failed");
        // While discovery is still running there may be no final failure reason yet, so the
        // connection text is preferred. Otherwise the text falls back from the recorded reason to
        // the unknown reason, then to the caller's fallback and last to "Login failed".
        if (client.isDiscoveryRunning() && texts.connectionErrorText) {
            lastErrorText_ = *texts.connectionErrorText;
        } else {
            lastErrorText_ = failureTextOr(texts, unknown);
        }
        emit changed();
        co_return false;
    }
    co_await stopTunnelForAuth();
    if (!self) co_return false;
    // Device information already in the service is kept when the settings have none.
    if (auto device = settingsDeviceInfo(); device && service_) service_->setAuthDeviceInfo(*device);

    // The lambda only forwards to a static coroutine that takes its arguments by value, so the
    // running sign-in does not depend on the lambda's captures staying alive.
    std::function<QCoro::Task<bool>()> action = [self, identifier, password, texts]() {
        return loginAction(self, identifier, password, texts);
    };
    std::function<void(bool)> busy = [self](bool flag) {
        if (self) self->setBusy(flag);
    };
    CallResult<bool> result = co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self) co_return false;
    // loginAction has written its own text when the backend refused the sign-in, so the error is
    // replaced only when the call itself did not succeed.
    if (!result.success) lastErrorText_ = result.error;
    emit changed();
    co_return result.value.value_or(false);
}

QCoro::Task<bool> AccountSession::loginAction(QPointer<AccountSession> self, std::string identifier,
                                              std::string password, LoginTexts texts) {
    if (!self) co_return false;
    const base::Json answer =
        co_await loginWithPassword(self->service_, std::move(identifier), std::move(password));
    if (!self) co_return false;
    const std::int64_t code = answerCode(answer);
    if (code == 0) {
        RootClient::instance().clearLastApiFailure();
        co_await self->refreshUserData(false);
        // From here on the result is true even if the session object is gone, because the sign-in
        // itself has succeeded.
        if (self && self->hooks_.refreshMembership) co_await self->hooks_.refreshMembership();
        co_return true;
    }
    std::string message = answerMessage(answer);
    if (message.empty()) message = texts.fallbackText.value_or("");
    // For -1 and 408 (request timeout) a recorded discovery failure explains more than the answer
    // does. A 401 keeps its own message, or the fallback text if that is empty.
    self->lastErrorText_ = code == -1 || code == 408 ? self->failureTextOr(texts, message) : message;
    co_return false;
}

QCoro::Task<bool> AccountSession::createGuestAccount() {
    QPointer<AccountSession> self(this);
    if (!RootClient::instance().hasEndpoint()) {
        base::logWarning(kTag, "[ApiProvider] Cannot create guest account - client not initialized");
        co_return false;
    }
    // Unlike login, which takes the tunnel down, guest creation leaves a running tunnel alone and
    // gives up.
    if (tunnel_ && tunnel_->tunnelUp()) {
        base::logInfo(kTag, "[ApiProvider] Silent guest bootstrap skipped: tunnel is up");
        co_return false;
    }
    std::string failure;
    try {
        co_await stopTunnelForAuth();
        if (!self || !service_) co_return false;
        // The service gets device information in every case here: from the settings if they have
        // it, otherwise freshly collected.
        service_->setAuthDeviceInfo(settingsDeviceInfo().value_or(deviceInfoJson(collectDeviceInfo())));
        const base::Json answer = co_await registerGuest(service_);
        if (!self) co_return false;
        // Tested before the code, so a guarded answer counts as success whatever its code is; no
        // user data is refreshed and changed() is not emitted.
        if (answer.value("guarded", false)) {
            base::logInfo(kTag, "[ApiProvider] Silent guest bootstrap stood down");
            co_return true;
        }
        if (answerCode(answer) != 0) {
            base::logWarning(kTag,
                             "[ApiProvider] Silent guest account creation failed: " + answerMessage(answer));
            co_return false;
        }
        RootClient::instance().clearLastApiFailure();
        co_await refreshUserData(false);
        if (self && hooks_.refreshMembership) co_await hooks_.refreshMembership();
        // The account exists by now, so a vanished session object skips only the log line and the
        // signal, not the result.
        if (!self) co_return true;
        base::logInfo(kTag, "[ApiProvider] Guest account created silently");
        emit changed();
        co_return true;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // A failure ends as a log line and false; lastErrorText_ is not set here, in keeping with a
    // silent attempt.
    base::logWarning(kTag, "[ApiProvider] Silent guest account creation error: " + failure);
    co_return false;
}

QCoro::Task<bool> AccountSession::checkAuthStatus(bool /*fast: the refresh after a check is always fast*/) {
    QPointer<AccountSession> self(this);
    std::function<QCoro::Task<bool>()> action = [self]() { return checkAuthAction(self); };
    CallResult<bool> result = co_await runGuarded<bool>(std::move(action), nullptr);
    if (!self) co_return false;
    if (!result.success) {
        lastErrorText_ = result.error;
        emit changed();
    }
    // False stands both for a session that is not authenticated and for a check that failed; this
    // method sets an error text just for the latter.
    co_return result.value.value_or(false);
}

QCoro::Task<bool> AccountSession::checkAuthAction(QPointer<AccountSession> self) {
    if (!self || !self->service_) co_return false;
    // Joins a check that the start-up sequence may already have running, so both wait for the same
    // answer.
    base::Shared<base::Json> check = self->service_->checkAuthOnce();
    const base::Json answer = co_await check;
    if (!self) co_return false;
    auto data = answer.find("data");
    // The flag is read only after the object test, since the data of an answer can be null.
    const bool authenticated = answerCode(answer) == 0 && data != answer.end() && data->is_object() &&
                               data->value("authenticated", false);
    if (authenticated) co_await self->refreshUserData(true);
    co_return authenticated;
}

QCoro::Task<void> AccountSession::refreshUserData(bool fast) {
    QPointer<AccountSession> self(this);
    // Both a user and a token are required; without them nothing is loaded and changed() is not
    // emitted.
    if (!service_ || !service_->currentUser() || !service_->sessionToken()) co_return;
    co_await loadAuthData(service_, fast);
    if (!self || !service_) co_return;
    // A copy, because the service can replace its cached answer while the hook below is suspended,
    // and the hook is given a part of it.
    const std::optional<base::Json> membership = service_->cachedMembershipAnswer();
    if (membership && answerCode(*membership) == 0 && membership->contains("data") &&
        (*membership)["data"].is_object() && hooks_.applyMemberData) {
        co_await hooks_.applyMemberData((*membership)["data"]);
        if (!self || !service_) co_return;
    }
    // Later refreshes skip this block once the flag is set. If loadBonuses throws, the flag stays
    // false and the next refresh tries again.
    if (!bonusListLoaded_) {
        if (auto recent = recentBonusStatusList(*service_)) {
            if (hooks_.setBonusList) hooks_.setBonusList(*recent);
        } else if (hooks_.loadBonuses) {
            co_await hooks_.loadBonuses();
            if (!self) co_return;
        }
        bonusListLoaded_ = true;
    }
    if (hooks_.loadNotices) hooks_.loadNotices();
    emit changed();
}

QCoro::Task<base::Json> AccountSession::logoutLocally() {
    QPointer<AccountSession> self(this);
    // The qualifier is needed: the bare name would find this member function instead of the free
    // one.
    base::Json answer = co_await app::logoutLocally(service_);
    // After a failed logout the provider data and user caches are left as they are.
    if (!self || answerCode(answer) != 0) co_return answer;
    if (hooks_.resetProviderData) hooks_.resetProviderData();
    if (hooks_.clearUserCaches) {
        // A failed clearing is only logged; the caller still gets the successful logout answer.
        if (auto cleared = hooks_.clearUserCaches(); !cleared)
            base::logWarning(kTag, "[ApiProvider] Could not clear user caches: " + cleared.error());
    }
    if (self) emit changed();
    co_return answer;
}

}  // namespace app
