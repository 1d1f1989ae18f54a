#pragma once
// What the settings store and the areas' caches share: the process's preference
// store reached through an opener, writes that keep their call order, and the
// reading of a cached JSON value that falls back to none on its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/foundation/store_opener.h"
#include "base/json.h"
#include "platform/prefs/preference_store.h"

namespace app {

inline platform::PrefWrite prefWritten() { return platform::PrefWrite(std::monostate{}); }

// Runs writes one after the other; the first failure stops the rest.
template <typename... Steps>
platform::PrefWrite inOrder(Steps&&... steps) {
    platform::PrefWrite result = prefWritten();
    ((result.ok() ? void(result = steps()) : void()), ...);
    return result;
}

// A read that failed for another reason than a missing key.
template <typename T>
bool damagedRead(const platform::PrefRead<T>& read) {
    return !read.ok() && !read.missing();
}

class PrefAccess {
public:
    // No opener: the process's store (platform::defaultPreferenceStore).
    explicit PrefAccess(StoreOpener open = {}) : open_(std::move(open)) {}

    base::Result<std::shared_ptr<platform::PreferenceStore>> store() const;

    platform::PrefWrite writeText(const char* key, std::string_view text) const;
    platform::PrefWrite writeJson(const char* key, const base::Json& value) const;
    platform::PrefWrite writeBoolean(const char* key, bool value) const;
    platform::PrefWrite writeInteger(const char* key, std::int64_t value) const;
    platform::PrefWrite remove(const char* key) const;

    // The JSON text under `key` when it is a list (or a map), and, with
    // `itemsAreMaps`, every item of the list is a map; none when missing, empty,
    // unreadable or of another shape.
    std::optional<base::Json> readJsonCache(const char* key, bool list, bool itemsAreMaps = false) const;

private:
    StoreOpener open_;
};

}  // namespace app
