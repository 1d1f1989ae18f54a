#pragma once
// Secrets (the bearer token) kept apart from the preference store, which holds
// everything in the clear. The process-wide store is the owner-only file store
// under dataRoot(); tests replace it with FakeSecretStore (secret_store_fake.h).
//
// A few preference keys are secret keys: their value lives in the secret store
// under the same name. A value that an older build left in the preference store
// under such a key is moved into the secret store the first time it is read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/prefs/preference_store.h"

namespace platform {

// The largest secret kept or read: a bearer token is a few hundred bytes, and a
// huge one would be sent with every request.
inline constexpr std::size_t kMaxSecretBytes = 64 * 1024;

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // None when nothing is stored under the name; a failure when the store cannot be read.
    virtual base::Result<std::optional<std::string>> readSecret(std::string_view name) = 0;
    virtual PrefWrite writeSecret(std::string_view name, std::string_view value) = 0;
    // Removing a missing secret succeeds.
    virtual PrefWrite removeSecret(std::string_view name) = 0;
};

// The same instance on every call once made; the file store under dataRoot()/"secrets".
std::shared_ptr<SecretStore> defaultSecretStore();
// Replaces the process-wide store; nullptr makes the next call make the file store again.
void setDefaultSecretStore(std::shared_ptr<SecretStore> store);

// "auth_token".
bool isSecretKey(std::string_view key);

// The secret under `key`. A copy still in `prefs` is moved into `secrets` (and
// removed from `prefs`); when the secret store cannot take it, the clear copy is
// answered and left where it is, so the session is not lost. `prefs` may be null.
std::optional<std::string> readSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key);
// Writes the secret, then removes any clear copy from `prefs`.
PrefWrite writeSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key,
                         std::string_view value);
// Removes the secret and any clear copy; the first failure is answered.
PrefWrite removeSecretKey(PreferenceStore* prefs, SecretStore& secrets, std::string_view key);

}  // namespace platform
