#include "platform/prefs/secret_store.h"

#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/secret_store_file.h"

#include <mutex>

namespace platform {

namespace {

constexpr std::string_view kTag = "SecretStore";

std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<SecretStore>& storeSlot() {
    static std::shared_ptr<SecretStore> store;
    return store;
}

// Only the key names are logged, never a value.
void warn(std::string_view what, std::string_view key, const std::string& error) {
    base::logWarning(kTag, std::string(what) + " \"" + std::string(key) + "\": " + error);
}

}  // namespace

std::shared_ptr<SecretStore> defaultSecretStore() {
    std::lock_guard lock(storeMutex());
    if (!storeSlot()) storeSlot() = std::make_shared<FileSecretStore>(dataRoot() / "secrets");
    return storeSlot();
}

void setDefaultSecretStore(std::shared_ptr<SecretStore> store) {
    std::lock_guard lock(storeMutex());
    storeSlot() = std::move(store);
}

bool isSecretKey(std::string_view key) { return key == "auth_token"; }

std::optional<std::string> readSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key) {
    auto stored = secrets.readSecret(key);
    std::optional<std::string> clear = prefs ? prefs->getText(key) : std::nullopt;
    if (!stored) {
        warn("Cannot read secret", key, stored.error());
        return clear;
    }
    if (stored.value()) {
        // A clear copy beside the secret is left over from a move cut short.
        if (clear) {
            if (auto removed = prefs->remove(key); !removed) warn("Cannot remove clear copy of", key, removed.error());
        }
        return stored.value();
    }
    if (!clear) return std::nullopt;
    if (auto written = secrets.writeSecret(key, *clear); !written) {
        warn("Cannot move into the secret store:", key, written.error());
        return clear;
    }
    if (auto removed = prefs->remove(key); !removed) warn("Cannot remove clear copy of", key, removed.error());
    base::logInfo(kTag, "Moved \"" + std::string(key) + "\" into the secret store");
    return clear;
}

PrefWrite writeSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key, std::string_view value) {
    if (auto written = secrets.writeSecret(key, value); !written) return written;
    if (prefs && prefs->contains(key)) return prefs->remove(key);
    return std::monostate{};
}

PrefWrite removeSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key) {
    PrefWrite removed = secrets.removeSecret(key);
    if (prefs) {
        PrefWrite clear = prefs->remove(key);
        if (removed && !clear) return clear;
    }
    return removed;
}

}  // namespace platform
