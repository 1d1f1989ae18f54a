#pragma once
// The session's view of the preference store. Its keys carry no prefix of their
// own: "auth_token", "current_user", "current_device_id", "auth_token_timestamp",
// "user_devices", "user_bonus_status".
#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace app {

class SessionStorage {
public:
    explicit SessionStorage(std::shared_ptr<platform::PreferenceStore> store) : store_(std::move(store)) {}

    platform::PreferenceStore* store() const { return store_.get(); }

    std::optional<std::string> readStoredString(const std::string& key) const;
    // A failed write is logged; the session in memory stays as it is.
    QCoro::Task<void> writeStoredString(std::string key, std::string text);
    QCoro::Task<void> removeStoredKey(std::string key);
    QCoro::Task<void> writeTokenTimestamp(std::int64_t milliseconds);

private:
    std::shared_ptr<platform::PreferenceStore> store_;
};

}  // namespace app
