#include "app/screens/support/notice_popup_seen_store.h"

#include <algorithm>
#include <map>

#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

std::map<std::string, SeenIds>& fallback() {
    static std::map<std::string, SeenIds> sets;
    return sets;
}

}  // namespace

bool SeenIds::contains(const std::string& id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void SeenIds::add(const std::string& id) {
    if (!contains(id)) ids_.push_back(id);
}

void SeenIds::trimTo(std::size_t limit) {
    if (ids_.size() > limit) ids_.erase(ids_.begin(), ids_.end() - static_cast<std::ptrdiff_t>(limit));
}

std::optional<std::string> userNoticeKey(const std::optional<base::Json>& user) {
    if (!user || !user->is_object()) return std::nullopt;
    auto textAt = [&](const char* key) -> std::string {
        const auto it = user->find(key);
        return it == user->end() || it->is_null() ? std::string() : base::textOf(*it);
    };
    std::string key = textAt("uuid");
    if (key.empty()) key = textAt("id");
    if (key.empty()) return std::nullopt;
    return key;
}

std::string seenIdsKey(const std::optional<base::Json>& user) {
    const auto userKey = userNoticeKey(user);
    // The user's key is only ever a bound value of the store's statements.
    std::string key(kNoticePopupSeenKey);
    if (userKey) key.append(".").append(*userKey);
    return key;
}

SeenIds readSeenIds(const std::string& key) {
    auto store = platform::defaultPreferenceStore();
    if (store.ok()) {
        auto list = store.value()->readTextList(key);
        if (list.ok() || list.missing()) {
            SeenIds seen;
            if (list.ok())
                for (const auto& id : *list) seen.add(id);
            return seen;
        }
    }
    return fallback()[key];
}

void saveSeenIds(const std::string& key, SeenIds& seen) {
    seen.trimTo(kNoticePopupSeenLimit);
    auto store = platform::defaultPreferenceStore();
    if (store.ok() && store.value()->setTextList(key, seen.ids()).ok()) return;
    fallback()[key] = seen;
}

void resetSeenIdsFallback() { fallback().clear(); }

}  // namespace app
