#pragma once
// Secrets as files in a private folder: one file per name, created 0600 in a
// folder kept at 0700, both owned by this user. A file is replaced by writing a
// new one beside it and renaming it over, so a crash leaves the old or the new
// secret, never half of one.
#include <filesystem>

#include "platform/prefs/secret_store.h"

namespace platform {

class FileSecretStore : public SecretStore {
public:
    // The folder is made (0700) on the first write, not here.
    explicit FileSecretStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    base::Result<std::optional<std::string>> readSecret(std::string_view name) override;
    PrefWrite writeSecret(std::string_view name, std::string_view value) override;
    PrefWrite removeSecret(std::string_view name) override;

private:
    // The folder, made and checked: a real folder of this user, at most 0700.
    base::Result<std::filesystem::path> privateFolder() const;

    std::filesystem::path folder_;
};

}  // namespace platform
