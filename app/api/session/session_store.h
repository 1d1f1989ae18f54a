#pragma once
// The session's stored keys: "current_user", "auth_token", "auth_token_timestamp",
// "current_device_id", "user_devices", "user_bonus_status". "auth_token" lives in
// the secret store (platform/prefs/secret_store.h), never in the clear preference
// store; the others go through ApiService's SessionStorage. Nothing is read or
// written while no preference store is attached.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "app/api/service/api_service.h"
#include "app/foundation/platform_info.h"
#include "base/json.h"

namespace app {

// The stored text of a session key (the token from the secret store, moving a
// clear one left by an older build).
std::optional<std::string> readSessionKey(ApiService& service, const std::string& key);
QCoro::Task<void> writeSessionKey(QPointer<ApiService> service, std::string key, std::string text);
QCoro::Task<void> removeSessionKey(QPointer<ApiService> service, std::string key);

// ensureSessionLoaded, with the token read from the secret store when none is held.
QCoro::Task<void> loadSession(QPointer<ApiService> service);

// Writes the held parts of the session: "current_user", then "auth_token" and
// "auth_token_timestamp", then "current_device_id"; a part not held is neither
// written nor removed. The parts are taken when the call starts.
QCoro::Task<void> saveSession(QPointer<ApiService> service);
// Removes the six session keys in order and forgets the cached bonus status. The
// session in memory is left to the caller.
QCoro::Task<void> clearStoredSession(QPointer<ApiService> service);

// Milliseconds since the epoch, as "auth_token_timestamp" holds them.
std::int64_t sessionTimestampMs();

// The device information as a JSON map of texts.
base::Json deviceInfoJson(const DeviceInfo& info);

}  // namespace app
