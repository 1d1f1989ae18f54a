/*
 * Gives the session string access to the preference store and sends each key down one of two
 * paths: keys that isSecretKey names go through the secret store helpers, the others straight to
 * the preferences. Reads, writes and removals must make the same choice, or a value would be
 * written in one place and looked for in another.
 */
#include "app/api/service/session_storage.h"

#include "base/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/secret_store.h"

namespace app {

namespace {
void logFailedWrite(const platform::PrefWrite& written, const std::string& key) {
    // Names the key and the error but is not given the stored text, so a token is not passed to
    // the log from here.
    if (!written.ok()) base::logWarning("ApiService", "Could not store \"" + key + "\": " + written.error());
}
}  // namespace

// The bearer token lives in the secret store, never in the clear preferences.
std::optional<std::string> SessionStorage::readStoredString(const std::string& key) const {
    if (!store_) return std::nullopt;
    if (platform::isSecretKey(key))
        return platform::readSecretKey(store_.get(), *platform::defaultSecretStore(), key);
    return store_->getText(key);
}

QCoro::Task<void> SessionStorage::writeStoredString(std::string key, std::string text) {
    // Without a store this ends quietly, with no log line.
    if (!store_) co_return;
    if (platform::isSecretKey(key)) {
        logFailedWrite(platform::writeSecretKey(store_.get(), *platform::defaultSecretStore(), key, text),
                       key);
    } else {
        logFailedWrite(store_->setText(key, text), key);
    }
}

QCoro::Task<void> SessionStorage::removeStoredKey(std::string key) {
    if (!store_) co_return;
    if (platform::isSecretKey(key)) {
        logFailedWrite(platform::removeSecretKey(store_.get(), *platform::defaultSecretStore(), key), key);
    } else {
        logFailedWrite(store_->remove(key), key);
    }
}

QCoro::Task<void> SessionStorage::writeTokenTimestamp(std::int64_t milliseconds) {
    if (store_)
        logFailedWrite(store_->setInteger("auth_token_timestamp", milliseconds), "auth_token_timestamp");
    // The one coroutine keyword in this body; it is what makes the function a coroutine.
    co_return;
}

}  // namespace app
