#include "app/api/service/session_storage.h"

#include "base/log.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {
void logFailedWrite(const platform::PrefWrite& written, const std::string& key) {
    if (!written.ok()) base::logWarning("ApiService", "Could not store \"" + key + "\": " + written.error());
}
}  // namespace

std::optional<std::string> SessionStorage::readStoredString(const std::string& key) const {
    return store_ ? store_->getText(key) : std::nullopt;
}

QCoro::Task<void> SessionStorage::writeStoredString(std::string key, std::string text) {
    if (store_) logFailedWrite(store_->setText(key, text), key);
    co_return;
}

QCoro::Task<void> SessionStorage::removeStoredKey(std::string key) {
    if (store_) logFailedWrite(store_->remove(key), key);
    co_return;
}

QCoro::Task<void> SessionStorage::writeTokenTimestamp(std::int64_t milliseconds) {
    if (store_) logFailedWrite(store_->setInteger("auth_token_timestamp", milliseconds), "auth_token_timestamp");
    co_return;
}

}  // namespace app
