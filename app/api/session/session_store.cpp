/*
 * Moves the session between ApiService and its stored keys. The per-key functions ask
 * platform::isSecretKey whether a key belongs to the secret store or to the service's own storage,
 * and the load, save and clear operations build on them. The service may vanish during a wait, so
 * each write and removal tests its QPointer anew and does nothing when the service or its storage
 * is gone.
 */
#include "app/api/session/session_store.h"

#include "base/log.h"
#include "base/timers.h"
#include "platform/prefs/secret_store.h"

namespace app {

namespace {

// clearStoredSession removes exactly these, in this order. A new session key has to be added here,
// or it outlives a sign-out.
constexpr const char* kSessionKeys[] = {"current_user", "auth_token",        "current_device_id",
                                        "user_devices", "user_bonus_status", "auth_token_timestamp"};

// Only the key is logged, never the value.
void logFailed(const platform::PrefWrite& written, const std::string& key) {
    // The failure ends here: the callers of writeSessionKey and removeSessionKey are not told, and
    // the session in memory goes on.
    if (!written) base::logWarning("ApiService", "Could not store \"" + key + "\": " + written.error());
}

}  // namespace

std::optional<std::string> readSessionKey(ApiService& service, const std::string& key) {
    if (!service.storage()) return std::nullopt;
    if (platform::isSecretKey(key))
        return platform::readSecretKey(service.sessionStorage(), *platform::defaultSecretStore(), key);
    return service.storage()->readStoredString(key);
}

QCoro::Task<void> writeSessionKey(QPointer<ApiService> service, std::string key, std::string text) {
    if (!service || !service->storage()) co_return;
    if (platform::isSecretKey(key)) {
        // The secret store is written without suspending; only the other keys wait for the
        // storage.
        logFailed(
            platform::writeSecretKey(service->sessionStorage(), *platform::defaultSecretStore(), key, text),
            key);
        co_return;
    }
    co_await service->storage()->writeStoredString(std::move(key), std::move(text));
}

QCoro::Task<void> removeSessionKey(QPointer<ApiService> service, std::string key) {
    if (!service || !service->storage()) co_return;
    if (platform::isSecretKey(key)) {
        logFailed(platform::removeSecretKey(service->sessionStorage(), *platform::defaultSecretStore(), key),
                  key);
        co_return;
    }
    co_await service->storage()->removeStoredKey(std::move(key));
}

QCoro::Task<void> loadSession(QPointer<ApiService> service) {
    if (!service) co_return;
    // A token already held is not replaced by the stored one, and the stored one is in place
    // before ensureSessionLoaded runs.
    if (!service->sessionToken() && service->storage())
        service->setSessionToken(readSessionKey(*service, "auth_token"));
    co_await service->ensureSessionLoaded();
}

QCoro::Task<void> saveSession(QPointer<ApiService> service) {
    if (!service || !service->storage()) co_return;
    // A snapshot: another operation may change the session between two writes.
    const std::optional<base::Json> user = service->currentUser();
    const std::optional<std::string> token = service->sessionToken();
    const std::optional<std::string> deviceId = service->currentDeviceId();
    // With only a token held, "current_user" is left as it is in storage. Code that drops the
    // record therefore has to remove its key itself, as the password reset does.
    if (user) co_await writeSessionKey(service, "current_user", base::dumpJson(*user));
    if (token) {
        co_await writeSessionKey(service, "auth_token", *token);
        // The write above may have suspended, so the service is tested again before it is used
        // directly. The timestamp is written only together with a token.
        if (service && service->storage())
            co_await service->storage()->writeTokenTimestamp(sessionTimestampMs());
    }
    if (deviceId) co_await writeSessionKey(service, "current_device_id", *deviceId);
}

QCoro::Task<void> clearStoredSession(QPointer<ApiService> service) {
    for (const char* key : kSessionKeys) co_await removeSessionKey(service, key);
    if (service) service->clearBonusStatus();
}

std::int64_t sessionTimestampMs() { return base::Timers::instance().wallMs(); }

base::Json deviceInfoJson(const DeviceInfo& info) {
    // Starts as an object, so empty device information gives {} and not null.
    base::Json json = base::Json::object();
    for (const auto& [key, value] : info) json[key] = value;
    return json;
}

}  // namespace app
