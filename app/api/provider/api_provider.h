#pragma once
// The app-wide change notifier through which screens read and load backend
// data. It mirrors the session's user record from ApiService, holds the
// membership, the node choice and the server list, runs its loads with its own
// busy flag and last error text, and emits changed() after every change a
// screen can see. The other areas keep their data in objects of their own,
// which announce their changes through notifyListeners(). The app entry makes
// one for the life of the process:
//
//   auto* api = new app::ApiProvider();          // over ApiService::instance()
//   api->attachSettings(settings);               // device information
//   api->attachMembershipCache(membership);      // cached membership, node choice, servers
//   api->attachTunnelConfig(configs);            // the connection layer's configuration
//   api->attachAreas(areas);                     // shop, wallet, user data and caches
//   base::spawn(api->refreshMembership());
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/membership/membership_cache.h"
#include "app/api/membership/membership_state.h"
#include "app/api/provider/provider_areas.h"
#include "base/json.h"

namespace app {

class ApiService;
class SettingsStore;
class TunnelConfigAccess;

class ApiProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    Q_PROPERTY(QVariant user READ userVariant NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)
    Q_PROPERTY(bool membershipLoading READ membershipLoading NOTIFY changed)
    Q_PROPERTY(bool showUsageWarning READ showUsageWarning NOTIFY changed)
    Q_PROPERTY(bool overQuota READ overQuota NOTIFY changed)
    Q_PROPERTY(qint64 usedGigabytes READ usedGigabytes NOTIFY changed)
    Q_PROPERTY(qint64 capGigabytes READ capGigabytes NOTIFY changed)
    Q_PROPERTY(QVariantList servers READ serverList NOTIFY changed)
    Q_PROPERTY(QString nodeChoice READ nodeChoiceText NOTIFY changed)
    Q_PROPERTY(bool isAutoNode READ isAutoNode NOTIFY changed)
    Q_PROPERTY(qint64 balance READ balance NOTIFY changed)
    Q_PROPERTY(qint64 heldBalance READ heldBalance NOTIFY changed)
    Q_PROPERTY(qint64 availableBalance READ availableBalance NOTIFY changed)
    Q_PROPERTY(QString walletId READ walletIdText NOTIFY changed)

public:
    static constexpr std::int64_t kPublicDataMaxAgeMs = 300'000;
    static constexpr const char* kServersFailedText = "Failed to load servers";

    // The session's local clearing; the sign-in module may install its own.
    using LogoutSession = std::function<QCoro::Task<base::Json>(bool localOnly)>;

    // `service` none: the process's ApiService.
    explicit ApiProvider(ApiService* service = nullptr, QObject* parent = nullptr);
    ~ApiProvider() override;

    ApiService& apiService() const { return *service_; }
    SettingsStore* settingsStore() const;

    // Hands the store's device information to the session once it is known.
    void attachSettings(SettingsStore* settings);
    // Listens to the cache and applies the cached membership and the stored node choice.
    void attachMembershipCache(MembershipCache* cache);
    MembershipCache* membershipCache() const { return membershipCache_.data(); }
    void attachAreas(ProviderAreas areas) { areas_ = std::move(areas); }
    // The tunnel configuration the config operations below forward to; its
    // changes are the caller's to announce (notifyListeners). Without one they
    // answer none.
    void attachTunnelConfig(TunnelConfigAccess* configs) { config_ = configs; }
    // Puts the text under "encoded_config" of the held user record (and the
    // session's), when one is held.
    void putConfigInUserRecord(const std::string& text) {
        putInUserRecord("encoded_config", base::Json(text));
    }
    // The settings listener removed, ApiService's streams closed.
    void disposeApiProvider();

    // ---- session ----
    // ApiService holds both a user record and a session token.
    bool hasSession() const;
    // Clears the session (a local-only one does not ask the backend to forget
    // this device); on code 0 also every per-user field and the settings' user
    // caches (see ProviderAreas). Answers the session's answer.
    QCoro::Task<base::Json> logout(bool localOnly);
    void setLogoutSession(LogoutSession logout) { logoutSession_ = std::move(logout); }
    // After a sign-out or an account deletion answered with code 0: the
    // user caches cleared, every per-user field reset, listeners told.
    void resetAfterSignOut();
    // Every attached user cache in turn; the first failure stops the rest.
    platform::PrefWrite clearUserCaches();
    // The start-up sequence again, then listeners told.
    QCoro::Task<void> rerunStartup();

    // ---- busy flag and error text ----
    bool loading() const { return loading_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    // The busy flag of the provider's guarded loads: setting it clears the error text.
    void setLoadingFlag(bool flag);
    // Keeps the error text.
    void setLoadingFlagOnly(bool flag);
    void setLastError(std::optional<std::string> text);
    void notifyListeners() { emit changed(); }

    // ---- plain fields ----
    const std::optional<base::Json>& user() const { return user_; }
    std::int64_t balance() const { return balance_; }  // cents
    std::int64_t heldBalance() const { return areas_.wallet ? areas_.wallet->heldBalance() : 0; }
    std::int64_t availableBalance() const { return areas_.wallet ? areas_.wallet->availableBalance() : 0; }
    std::string walletId() const { return areas_.wallet ? areas_.wallet->walletId() : std::string(); }
    // The referral data's code; empty until the referral data has loaded.
    std::string referralCode() const { return areas_.wallet ? areas_.wallet->referralCode() : std::string(); }
    const base::Json& servers() const { return servers_; }
    // The dashboard's added server count, from the public referral rule.
    std::int64_t serverCountOffset() const { return serverCountOffset_; }
    void setServerCountOffset(std::int64_t offset) { serverCountOffset_ = offset; }
    // Empties the user's data here and in every attached area; keeps the node
    // choice and the public-data refresh state. Does not notify.
    void resetProviderData();

    // ---- accessors over the user record and the session (a damaged record's
    // wrong-typed value raises a type failure) ----
    std::string userUuidOf() const;
    std::string displayNameOf() const;
    std::optional<std::string> usernameOf() const;
    bool hasUsername() const;
    std::optional<std::string> emailOf() const;
    std::optional<std::string> registrationDateText() const;
    bool isMember() const;
    bool isGuestUser() const;
    std::optional<std::string> authTokenOf() const;
    bool hasRestoredSession() const;
    bool isEndpointUnavailable() const;
    bool isCachedMembershipExpired() const;

    // ---- public data ----
    // Plans, bonuses, servers, referral rule and legal documents, in this order;
    // unforced at most once per 300 s after a complete success and never beside
    // a running one. Never fails.
    QCoro::Task<void> refreshPublicData(bool force = false);
    void requestPublicDataRefresh();
    bool publicDataRefreshing() const { return publicDataRefreshing_; }
    const std::optional<std::int64_t>& publicDataRefreshedAtMs() const { return publicDataRefreshedAtMs_; }
    // Each answers whether it got an answer with code 0; none fails. Forwarded
    // to the shop and the wallet; without them they answer false.
    QCoro::Task<bool> loadProducts();
    QCoro::Task<bool> refreshBonusList();
    QCoro::Task<bool> loadReferralRules(bool force = false);
    QCoro::Task<bool> loadLegalDocuments(bool force = false);
    // The stored legal documents; none when nothing readable is stored.
    std::optional<base::Json> cachedLegalDocuments() const {
        return areas_.shop ? areas_.shop->cachedLegalDocuments() : std::nullopt;
    }

    // ---- membership and usage ----
    const std::optional<base::Json>& membership() const { return membership_.membership(); }
    const std::optional<base::UtcTime>& membershipExpiresAt() const {
        return membership_.membershipExpiresAt();
    }
    const UsageQuota& usage() const { return membership_.usage(); }
    bool showUsageWarning() const { return usage().showWarning; }
    bool overQuota() const { return usage().overQuota; }
    qint64 usedGigabytes() const { return membership_.usedGigabytes(); }
    qint64 capGigabytes() const { return membership_.capGigabytes(); }
    bool membershipLoading() const { return membershipLoading_; }
    bool configRefreshDue() const;
    std::optional<std::string> membershipExpiryText() const {
        return membership_.membershipExpiryText(user_);
    }
    bool hasMembershipExpired() const { return membership_.hasMembershipExpired(user_); }
    Q_INVOKABLE bool isCountryRestricted(const QString& country) const {
        return membership_.isCountryRestricted(country.toStdString());
    }

    // GET /member; an authoritative answer replaces or clears the membership, a
    // transient failure keeps it, a failed or timed-out run falls back to the cache.
    QCoro::Task<void> refreshMembership();
    // The "data" of a GET /member answer (also from the session operations). Does not notify.
    void applyMemberData(const base::Json& data);
    // Does not notify.
    void applyCachedMembership();

    // ---- node choice ----
    const std::string& nodeChoice() const { return membership_.nodeChoice(); }
    bool isAutoNode() const { return membership_.isAutoNode(); }
    void restoreNodeChoice();
    Q_INVOKABLE void selectNode(const QString& choice);
    Q_INVOKABLE void setNodeLabel(const QString& label);

    // ---- servers ----
    // Cached list first (unforced), then the backend. A forced load is silent.
    // Answers whether the backend answered with code 0.
    QCoro::Task<bool> loadServers(bool force = false);
    // Server maps of the backend's list; empty when it gave none or failed.
    QCoro::Task<base::Json> fetchServerMaps();

    // ---- tunnel configuration (forwarded) ----
    QCoro::Task<std::optional<std::string>> getConfig();
    QCoro::Task<std::optional<std::string>> fetchConfig(bool persist = true, bool force = false);
    QCoro::Task<std::optional<std::string>> refreshConfigNow();
    void storeEncodedConfig(const std::string& text);

signals:
    void changed();

private:
    void listenToApiService();
    void takeUser(const std::optional<base::Json>& user);
    void markUserRecord(const MemberMark& mark);
    void putInUserRecord(const char* key, const base::Json& value);
    void membershipCacheChanged();
    void usageWentOverQuota();
    QCoro::Task<bool> runMembershipRefresh();
    QCoro::Task<bool> loadServersGuarded();

    QVariant userVariant() const;
    QString lastErrorText() const { return lastError_ ? QString::fromStdString(*lastError_) : QString(); }
    QVariantList serverList() const;
    QString nodeChoiceText() const { return QString::fromStdString(nodeChoice()); }
    QString walletIdText() const { return QString::fromStdString(walletId()); }

    ApiService* service_;
    QPointer<SettingsStore> settings_;
    std::optional<base::Json> user_;
    bool loading_ = false;
    std::optional<std::string> lastError_;
    QPointer<MembershipCache> membershipCache_;
    ProviderAreas areas_;
    std::int64_t balance_ = 0;
    base::Json servers_ = base::Json::array();
    std::int64_t serverCountOffset_ = 50;
    MembershipState membership_;
    bool membershipLoading_ = false;
    std::optional<std::int64_t> publicDataRefreshedAtMs_;  // monotonic
    bool publicDataRefreshing_ = false;
    TunnelConfigAccess* config_ = nullptr;
    LogoutSession logoutSession_;
    QMetaObject::Connection settingsLoadConnection_;
    QMetaObject::Connection cacheConnection_;
};

}  // namespace app
