#pragma once
// The ApiProvider half of the session operations: sign-in, the silent guest
// account, the auth check, the user-data refresh and the local sign-out, with
// the busy flag and the last error text a screen reads. The provider owns one
// and hands it the neighbours' loads through AccountHooks.
//
//   app::AccountSession session(&app::ApiService::instance());
//   session.setTunnel(ostrel);
//   session.setSettingsStore(settings);
//   bool signedIn = co_await session.login("user@example.org", "secret", texts);
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/api/discovery_failure.h"
#include "app/api/guarded.h"
#include "app/api/service/api_service.h"
#include "app/api/session/sign_up.h"
#include "platform/prefs/preference_store.h"

namespace app {

class SessionTunnel;
class SettingsStore;

// One user text per DiscoveryFailureReason, in declaration order.
struct ConnectionFailureTexts {
    std::array<std::string, 6> texts;
    const std::string& textFor(DiscoveryFailureReason reason) const {
        return texts[static_cast<std::size_t>(reason)];
    }
};

// The caller's texts for a sign-in that cannot be sent or fails on the way.
struct LoginTexts {
    std::optional<std::string> fallbackText;         // a refusal without a message
    std::optional<std::string> connectionErrorText;  // no endpoint yet, discovery running
    std::optional<ConnectionFailureTexts> failureTexts;
};

// What the session operations use of the other areas; unset hooks do nothing.
struct AccountHooks {
    std::function<QCoro::Task<void>()> refreshMembership;
    std::function<QCoro::Task<void>(base::Json membership)> applyMemberData;
    std::function<QCoro::Task<void>()> loadBonuses;
    std::function<void(base::Json bonuses)> setBonusList;  // also clears the bonus-loading flag
    std::function<void()> loadNotices;                     // started, not awaited
    std::function<void()> resetProviderData;
    // Every user cache; the first failing write is answered.
    std::function<platform::PrefWrite()> clearUserCaches;
    std::function<QCoro::Task<void>()> loadShopData;
    std::function<QCoro::Task<bool>(std::string name)> claimBonus;
};

// What a code request answers: whether it was accepted, and the text to show.
struct CodeRequestResult {
    bool success = false;
    std::optional<std::string> message;
};

class AccountSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kTunnelStopPolls = 10;
    static constexpr base::Millis kTunnelStopPoll{200};

    explicit AccountSession(ApiService* service, QObject* parent = nullptr);

    void setTunnel(SessionTunnel* tunnel) { tunnel_ = tunnel; }
    void setSettingsStore(SettingsStore* settings);
    void setHooks(AccountHooks hooks) { hooks_ = std::move(hooks); }

    bool isLoading() const { return isLoading_; }
    const std::optional<std::string>& lastErrorText() const { return lastErrorText_; }
    bool bonusListLoaded() const { return bonusListLoaded_; }

    // True when the account is signed in; false with lastErrorText set otherwise.
    QCoro::Task<bool> login(std::string identifier, std::string password, LoginTexts texts = LoginTexts());
    // True when a guest session was created or another session stood in its way.
    // Reports through log lines only.
    QCoro::Task<bool> createGuestAccount();
    // Stops a running tunnel (up to 10 polls 200 ms apart) and drops the pooled
    // connections, so that the account request goes out on a new one.
    QCoro::Task<void> stopTunnelForAuth();
    // The shared auth check; when it finds the user signed in, the user data is
    // refreshed (fast) before it answers true.
    QCoro::Task<bool> checkAuthStatus(bool fast = false);
    QCoro::Task<void> refreshUserData(bool fast = false);
    // The sign-out on this device alone; then the per-user data and the user caches go.
    QCoro::Task<base::Json> logoutLocally();

    // ---- password reset (account_session_forms.cpp) ----
    // Mails a code to `email`; counts a refusal that asks for a verification as sent.
    QCoro::Task<CodeRequestResult> sendResetCode(std::string email, std::string newPassword);
    // True when the password was reset; the user data, membership and shop data
    // are loaded again. False with lastErrorText set otherwise.
    QCoro::Task<bool> resetPassword(std::string email, std::string newPassword, std::string code);

    // ---- sign-up (account_session_forms.cpp) ----
    // Stops the tunnel first. True on success, also when the answer was a mailed
    // code; a created account claims the welcome bonus, and the invitation bonus
    // when a referrer was given. False with lastErrorText set otherwise.
    QCoro::Task<bool> registerAccount(std::optional<std::string> email, std::string password,
                                      std::optional<std::string> username, std::optional<std::string> code,
                                      std::optional<std::string> referrer);
    // Asks for the e-mail sign-up's code; true when the backend accepted.
    QCoro::Task<bool> sendSignupCode(std::string email, std::string password);

signals:
    void changed();

private:
    static QCoro::Task<bool> loginAction(QPointer<AccountSession> self, std::string identifier,
                                         std::string password, LoginTexts texts);
    static QCoro::Task<bool> checkAuthAction(QPointer<AccountSession> self);
    static QCoro::Task<bool> resetCodeAction(QPointer<AccountSession> self, std::string email,
                                             std::string password, base::Json device,
                                             std::shared_ptr<std::optional<std::string>> message);
    static QCoro::Task<bool> resetAction(QPointer<AccountSession> self, std::string email,
                                         std::string password, std::string code, base::Json device);
    static QCoro::Task<bool> registerAction(QPointer<AccountSession> self, SignUpForm form,
                                            base::Json device);
    static QCoro::Task<bool> signupCodeAction(QPointer<AccountSession> self, SignUpForm form,
                                              base::Json device);
    QCoro::Task<bool> runBusy(std::function<QCoro::Task<bool>()> action);
    void setBusy(bool busy);
    std::string failureTextOr(const LoginTexts& texts, const std::string& otherwise) const;
    std::optional<base::Json> settingsDeviceInfo() const;
    base::Json formDeviceInfo() const;

    QPointer<ApiService> service_;
    SessionTunnel* tunnel_ = nullptr;
    QPointer<SettingsStore> settings_;
    AccountHooks hooks_;
    bool isLoading_ = false;
    std::optional<std::string> lastErrorText_;
    bool bonusListLoaded_ = false;
};

}  // namespace app
