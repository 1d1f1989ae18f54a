/*
 * Keeps secrets in a plain map that a test can seed or inspect directly. Two flags make the reads
 * or the changes fail on demand, and a failing call returns before it looks at the map.
 */
#pragma once
// An in-memory secret store for tests, with failures on demand.
#include <map>
#include <string>

#include "platform/prefs/secret_store.h"

namespace platform {

class FakeSecretStore : public SecretStore {
public:
    base::Result<std::optional<std::string>> readSecret(std::string_view name) override {
        using R = base::Result<std::optional<std::string>>;
        if (failReads) return R::failure("secret store locked");
        auto it = secrets.find(std::string(name));
        return it == secrets.end() ? R(std::nullopt) : R(it->second);
    }
    PrefWrite writeSecret(std::string_view name, std::string_view value) override {
        if (failWrites) return PrefWrite::failure("secret store locked");
        secrets[std::string(name)] = std::string(value);
        return std::monostate{};
    }
    PrefWrite removeSecret(std::string_view name) override {
        // Removal obeys the same flag as writing: with failWrites set the entry stays, while
        // failReads alone does not stop a removal.
        if (failWrites) return PrefWrite::failure("secret store locked");
        secrets.erase(std::string(name));
        return std::monostate{};
    }

    std::map<std::string, std::string> secrets;
    bool failReads = false;
    bool failWrites = false;
};

}  // namespace platform
