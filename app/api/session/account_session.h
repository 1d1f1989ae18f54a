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
#include "app/api/discovery_failure.h"
#include "app/api/service/api_service.h"
#include "platform/prefs/preference_store.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace app {

class SessionTunnel;
class SettingsStore;

// One user text per DiscoveryFailureReason, in declaration order.
struct ConnectionFailureTexts {
    std::array<std::string, 6> texts;
    const std::string& textFor(DiscoveryFailureReason reason) const { return texts[static_cast<std::size_t>(reason)]; }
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

signals:
    void changed();

private:
    static QCoro::Task<bool> loginAction(QPointer<AccountSession> self, std::string identifier, std::string password,
                                         LoginTexts texts);
    static QCoro::Task<bool> checkAuthAction(QPointer<AccountSession> self);
    void setBusy(bool busy);
    std::string failureTextOr(const LoginTexts& texts, const std::string& otherwise) const;
    std::optional<base::Json> settingsDeviceInfo() const;

    QPointer<ApiService> service_;
    SessionTunnel* tunnel_ = nullptr;
    QPointer<SettingsStore> settings_;
    AccountHooks hooks_;
    bool isLoading_ = false;
    std::optional<std::string> lastErrorText_;
    bool bonusListLoaded_ = false;
};

}  // namespace app
