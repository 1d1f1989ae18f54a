#include "platform/prefs/secret_store.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/secret_store_file.h"

namespace platform {

namespace {

constexpr std::string_view kSecretStoreTag = "SecretStore";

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
    base::logWarning(kSecretStoreTag, std::string(what) + " \"" + std::string(key) + "\": " + error);
}

}  // namespace

namespace {
// The data root the file store was made for: a new root (tests) gets a new store.
std::optional<std::filesystem::path>& fileStoreRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}
}  // namespace

std::shared_ptr<SecretStore> defaultSecretStore() {
    std::lock_guard lock(storeMutex());
    const auto root = dataRoot();
    if (!storeSlot() || (fileStoreRoot() && *fileStoreRoot() != root)) {
        storeSlot() = std::make_shared<FileSecretStore>(root / "secrets");
        fileStoreRoot() = root;
    }
    return storeSlot();
}

void setDefaultSecretStore(std::shared_ptr<SecretStore> store) {
    std::lock_guard lock(storeMutex());
    storeSlot() = std::move(store);
    fileStoreRoot().reset();
}

bool isSecretKey(std::string_view key) { return key == "auth_token"; }

namespace {
// A secret worth sending: not empty, not over kMaxSecretBytes, visible ASCII only
// (no space, control or binary byte).
bool isUsableSecret(std::string_view value) {
    if (value.empty() || value.size() > kMaxSecretBytes) return false;
    for (unsigned char c : value) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

std::optional<std::string> readSecretKeyUnchecked(PreferenceStore* prefs, SecretStore& secrets,
                                                  std::string_view key);
}  // namespace

std::optional<std::string> readSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key) {
    std::optional<std::string> value = readSecretKeyUnchecked(prefs, secrets, key);
    if (!value || isUsableSecret(*value)) return value;
    // Sent as it is, an empty, cut or binary value would go out as a bearer token.
    base::logWarning(kSecretStoreTag, "Ignoring the stored \"" + std::string(key) +
                                          "\": not a usable value (" + std::to_string(value->size()) +
                                          " bytes)");
    return std::nullopt;
}

namespace {
std::optional<std::string> readSecretKeyUnchecked(PreferenceStore* prefs, SecretStore& secrets,
                                                  std::string_view key) {
    auto stored = secrets.readSecret(key);
    std::optional<std::string> clear = prefs ? prefs->getText(key) : std::nullopt;
    if (!stored) {
        warn("Cannot read secret", key, stored.error());
        return clear;
    }
    if (stored.value()) {
        // A clear copy beside the secret is left over from a move cut short.
        if (clear) {
            if (auto removed = prefs->remove(key); !removed)
                warn("Cannot remove clear copy of", key, removed.error());
        }
        return stored.value();
    }
    if (!clear) return std::nullopt;
    if (auto written = secrets.writeSecret(key, *clear); !written) {
        warn("Cannot move into the secret store:", key, written.error());
        return clear;
    }
    if (auto removed = prefs->remove(key); !removed)
        warn("Cannot remove clear copy of", key, removed.error());
    base::logInfo(kSecretStoreTag, "Moved \"" + std::string(key) + "\" into the secret store");
    return clear;
}
}  // namespace

PrefWrite writeSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key,
                         std::string_view value) {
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
