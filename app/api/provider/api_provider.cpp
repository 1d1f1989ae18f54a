/*
 * Keeps the signed-in user's data for the screens and emits changed() when it is updated. The user
 * record flows in from ApiService through userStream, while the attach functions connect the
 * settings store and the membership cache, each dropping its previous listener first. Coroutines
 * that touch members after an await hold a QPointer and check it, since the provider may be
 * destroyed meanwhile. Signing out clears the stored caches before the fields in memory, and that
 * order matters because the cache listener can refill an empty membership.
 */
#include "app/api/provider/api_provider.h"

#include "app/api/membership/membership_cache.h"
#include "app/api/provider/json_variant.h"
#include "app/api/provider/session_logout.h"
#include "app/api/provider/tunnel_config_access.h"
#include "app/api/service/api_service.h"
#include "app/foundation/settings_store.h"
#include "base/async.h"
#include "base/log.h"
#include "base/timers.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

// Gives 0 when the record is no object or its balance is missing or not a number. A fractional
// value is cut toward zero: 1250.9 becomes 1250.
std::int64_t balanceOf(const base::Json& user) {
    if (!user.is_object()) return 0;
    auto it = user.find("balance");
    if (it == user.end() || !it->is_number()) return 0;
    return it->is_number_float() ? static_cast<std::int64_t>(it->get<double>()) : it->get<std::int64_t>();
}

}  // namespace

ApiProvider::ApiProvider(ApiService* service, QObject* parent)
    : QObject(parent), service_(service ? service : &ApiService::instance()) {
    listenToApiService();
    // A record without a token is not a session, so the user stays empty until userStream delivers
    // one.
    if (service_->currentUser() && service_->sessionToken()) {
        user_ = service_->currentUser();
        balance_ = balanceOf(*user_);
    }
}

ApiProvider::~ApiProvider() = default;

SettingsStore* ApiProvider::settingsStore() const { return settings_.data(); }

void ApiProvider::listenToApiService() {
    connect(service_, &ApiService::userStream, this, [this](const std::optional<base::Json>& user) {
        takeUser(user);
        emit changed();
    });
}

void ApiProvider::takeUser(const std::optional<base::Json>& user) {
    user_ = user;
    if (user_) balance_ = balanceOf(*user_);
}

// Passing null only detaches: the old listener goes and settings_ is empty.
void ApiProvider::attachSettings(SettingsStore* settings) {
    if (settingsLoadConnection_) disconnect(settingsLoadConnection_);
    settings_ = settings;
    if (!settings) return;
    auto takeDeviceInfo = [this](bool keepKnown) {
        // With keepKnown the session's existing device information wins, so a later load does not
        // overwrite it. Without it, as on attaching, the store's information replaces what the
        // session has.
        if (!settings_ || !settings_->deviceInfo() || (keepKnown && service_->authDeviceInfo())) return;
        base::Json info = base::Json::object();
        for (const auto& [key, value] : *settings_->deviceInfo()) info[key] = value;
        service_->setAuthDeviceInfo(std::move(info));
    };
    // The store loads after it is made: the device information arrives with the load.
    settingsLoadConnection_ =
        connect(settings, &SettingsStore::loadCompleted, this, [takeDeviceInfo] { takeDeviceInfo(true); });
    // A store that has already loaded may not signal again, so what it holds is taken now; one
    // that has not loaded yet has nothing to give and is served by the connection above.
    takeDeviceInfo(false);
}

void ApiProvider::attachMembershipCache(MembershipCache* cache) {
    // Otherwise a replaced cache that is still alive would go on triggering updates here.
    if (cacheConnection_) disconnect(cacheConnection_);
    membershipCache_ = cache;
    if (!cache) return;
    cacheConnection_ = connect(cache, &MembershipCache::changed, this, &ApiProvider::membershipCacheChanged);
    applyCachedMembership();
    restoreNodeChoice();
}

// The cached membership is applied only while none is held, so a change in the cache cannot
// overwrite what the backend answered. The node choice is read again on every change.
void ApiProvider::membershipCacheChanged() {
    if (!membershipCache_) return;
    if (!membership() && membershipCache_->hasCachedMembership()) applyCachedMembership();
    restoreNodeChoice();
}

void ApiProvider::disposeApiProvider() {
    if (settingsLoadConnection_) disconnect(settingsLoadConnection_);
    if (cacheConnection_) disconnect(cacheConnection_);
    service_->disposeApiService();
}

// ---- session ----

bool ApiProvider::hasSession() const {
    return service_->currentUser().has_value() && service_->sessionToken();
}

QCoro::Task<base::Json> ApiProvider::logout(bool localOnly) {
    QPointer<ApiProvider> self(this);
    base::Json answer;
    if (logoutSession_) {
        answer = co_await logoutSession_(localOnly);
    } else {
        answer = co_await logoutSessionLocally(*service_, localOnly);
    }
    // The provider may have gone while the session was being cleared; the caller still gets the
    // answer, but there are no fields left to reset.
    if (!self) co_return answer;
    // An answer without a code counts as -1, so it leaves the user's data in place just as a
    // failure does.
    if (answer.value("code", std::int64_t{-1}) == 0) resetAfterSignOut();
    co_return answer;
}

void ApiProvider::resetAfterSignOut() {
    // The caches go first: while they are cleared the cache listener would
    // otherwise bring the previous user's membership back from the cache.
    const auto cleared = clearUserCaches();
    // A failed clear is only logged: the data in memory is reset all the same, so the screens no
    // longer show the previous user.
    if (!cleared) base::logWarning(kTag, "user caches not cleared: " + cleared.error());
    resetProviderData();
    emit changed();
}

platform::PrefWrite ApiProvider::clearUserCaches() {
    for (UserCache* cache : areas_.userCaches) {
        if (!cache) continue;
        auto cleared = cache->clearUserCache();
        // The caches after the failing one are not cleared, so their order in areas_.userCaches
        // decides what remains.
        if (!cleared) return cleared;
    }
    // The success value; also the answer when no cache is attached.
    return platform::PrefWrite(std::monostate{});
}

QCoro::Task<void> ApiProvider::rerunStartup() {
    QPointer<ApiProvider> self(this);
    co_await service_->runStartupSequence();
    if (self) emit changed();
}

// ---- busy flag and error text ----

void ApiProvider::setLoadingFlag(bool flag) {
    loading_ = flag;
    if (flag) lastError_.reset();
    emit changed();
}

void ApiProvider::setLoadingFlagOnly(bool flag) {
    loading_ = flag;
    emit changed();
}

void ApiProvider::setLastError(std::optional<std::string> text) {
    lastError_ = std::move(text);
    emit changed();
}

void ApiProvider::resetProviderData() {
    // Everything that belongs to the signed-in user goes.
    for (UserData* data : areas_.userData)
        if (data) data->resetUserData();
    balance_ = 0;
    servers_ = base::Json::array();
    // The member's initial value, in force until a referral rule sets another.
    serverCountOffset_ = 50;
    // Drops only this object's copy; the record in ApiService is not touched here.
    user_.reset();
    membership_.dropMembership();
    lastError_.reset();
    loading_ = false;
}

// ---- user record ----

void ApiProvider::putInUserRecord(const char* key, const base::Json& value) {
    // The session's record is the same record: its next save keeps the mark.
    if (user_ && user_->is_object()) (*user_)[key] = value;
    // ApiService holds a copy of its own. It is changed on a further copy and handed back whole,
    // so the session gets the new value through its setter. A record that is not an object is left
    // alone, as it has no keys to set.
    if (service_->currentUser() && service_->currentUser()->is_object()) {
        base::Json user = *service_->currentUser();
        user[key] = value;
        service_->setCurrentUser(std::move(user));
    }
}

// Without a held user nothing is written, not even to the session's record, which putInUserRecord
// alone would still change. Notifying is left to the caller.
void ApiProvider::markUserRecord(const MemberMark& mark) {
    if (!user_) return;
    putInUserRecord("is_membership", mark.isMember);
    putInUserRecord("expired_at", mark.expiredAt);
}

// ---- tunnel configuration ----

bool ApiProvider::configRefreshDue() const { return config_ && config_->configRefreshDue(); }

// No member is used after the await, so this and the two forwards below need no QPointer guard.
QCoro::Task<std::optional<std::string>> ApiProvider::getConfig() {
    if (!config_) co_return std::nullopt;
    std::optional<std::string> config = co_await config_->getConfig();
    co_return config;
}

QCoro::Task<std::optional<std::string>> ApiProvider::fetchConfig(bool persist, bool force) {
    if (!config_) co_return std::nullopt;
    std::optional<std::string> config = co_await config_->fetchConfig(persist, force);
    co_return config;
}

QCoro::Task<std::optional<std::string>> ApiProvider::refreshConfigNow() {
    if (!config_) co_return std::nullopt;
    std::optional<std::string> config = co_await config_->refreshConfigNow();
    co_return config;
}

void ApiProvider::storeEncodedConfig(const std::string& text) {
    if (config_) config_->storeEncodedConfig(text);
}

// An invalid QVariant when no user is held, which QML sees as undefined.
QVariant ApiProvider::userVariant() const { return user_ ? jsonToVariant(*user_) : QVariant(); }

QVariantList ApiProvider::serverList() const { return jsonToVariant(servers_).toList(); }

// ---- public data ----

QCoro::Task<void> ApiProvider::refreshPublicData(bool force) {
    QPointer<ApiProvider> self(this);
    // Only unforced calls stop here; a forced one starts even beside a running refresh.
    if (publicDataRefreshing_ && !force) co_return;
    const std::int64_t now = base::Timers::instance().monotonicMs();
    // Before the first complete run there is no time stamp and the refresh goes ahead. With a
    // stamp of 1,000,000 ms, a call at 1,299,999 ms returns and one at 1,300,000 ms runs. The
    // clock is monotonic, so changing the system time has no effect.
    if (!force && publicDataRefreshedAtMs_ && now - *publicDataRefreshedAtMs_ < kPublicDataMaxAgeMs)
        co_return;
    publicDataRefreshing_ = true;
    // A failed step ends the run: the later ones wait for the next request.
    bool complete = co_await loadProducts();
    // `self` is tested before each step because the step is a call on this object, which may have
    // been destroyed during the previous await.
    if (self && complete) complete = co_await refreshBonusList();
    if (self && complete) complete = co_await loadServers(true);
    if (self && complete) complete = co_await loadReferralRules(true);
    if (self && complete) complete = co_await loadLegalDocuments(true);
    if (!self) co_return;
    // Stamped at the end, so the age counts from completion. A failed run leaves the old stamp,
    // and the next unforced request may try again without waiting out a new period.
    if (complete) publicDataRefreshedAtMs_ = base::Timers::instance().monotonicMs();
    publicDataRefreshing_ = false;
}

// Starts the refresh without waiting for it, for callers that are not coroutines; the age and
// running checks still apply.
void ApiProvider::requestPublicDataRefresh() { base::spawn(refreshPublicData(false), "ApiProvider"); }

}  // namespace app
