/*
 * Carries out single reads and writes on a preference store that is asked for anew at each
 * operation, so no store pointer is kept between calls. A store that cannot be opened turns a
 * write into a failure with the opener's error, and a cache read into none.
 */
#include "app/foundation/pref_cache.h"

#include "platform/prefs/default_store.h"

namespace app {

base::Result<std::shared_ptr<platform::PreferenceStore>> PrefAccess::store() const {
    return open_ ? open_() : platform::defaultPreferenceStore();
}

platform::PrefWrite PrefAccess::writeText(const char* key, std::string_view text) const {
    auto s = store();
    return s ? s.value()->setText(key, text) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite PrefAccess::writeJson(const char* key, const base::Json& value) const {
    // The value is stored as plain text, which is why readJsonCache() reads text and parses it.
    return writeText(key, base::dumpJson(value));
}

platform::PrefWrite PrefAccess::writeBoolean(const char* key, bool value) const {
    auto s = store();
    return s ? s.value()->setBoolean(key, value) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite PrefAccess::writeInteger(const char* key, std::int64_t value) const {
    auto s = store();
    return s ? s.value()->setInteger(key, value) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite PrefAccess::remove(const char* key) const {
    auto s = store();
    return s ? s.value()->remove(key) : platform::PrefWrite::failure(s.error());
}

// Store, read, parse and shape failures all end in nullopt, so a caller cannot tell a damaged
// cache from an absent one. With both flags set, [{"a":1}, 2] gives none because of the 2; without
// itemsAreMaps the same list is returned.
std::optional<base::Json> PrefAccess::readJsonCache(const char* key, bool list, bool itemsAreMaps) const {
    auto s = store();
    if (!s) return std::nullopt;
    const auto text = s.value()->readText(key);
    if (!text.ok() || text->empty()) return std::nullopt;
    auto parsed = base::parseJson(*text);
    if (!parsed || (list ? !parsed->is_array() : !parsed->is_object())) return std::nullopt;
    // Each item is copied into a map, so a list with anything else fails as a whole.
    if (itemsAreMaps)
        for (const auto& item : *parsed)
            if (!item.is_object()) return std::nullopt;
    return std::move(parsed).value();
}

}  // namespace app
