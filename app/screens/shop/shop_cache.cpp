/*
 * Holds the plans and bonuses in memory in front of the preference store, so reading them costs no
 * store access after construction. The setters replace the memory copy, emit changed() and then
 * hand the write's result to the caller; a failed write leaves the new list in memory. Legal
 * documents have no memory copy: they are read from the store and checked on every call.
 */
#include "app/screens/shop/shop_cache.h"

#include "base/log.h"

namespace app {

namespace {
constexpr const char* kLogTag = "ShopCache";
}  // namespace

ShopCache::ShopCache(StoreOpener openStore, QObject* parent) : QObject(parent), prefs_(std::move(openStore)) {
    cachedProducts_ = prefs_.readJsonCache("cached_products", true);
    cachedBonuses_ = prefs_.readJsonCache("cached_bonuses", true);
}

bool ShopCache::hasCachedProducts() const {
    return cachedProducts_ && !cachedProducts_->is_null() && !cachedProducts_->empty();
}

platform::PrefWrite ShopCache::setCachedProducts(base::Json list) {
    cachedProducts_ = std::move(list);
    emit changed();
    // The argument has been moved from by now, so the member is what gets written.
    return prefs_.writeJson("cached_products", *cachedProducts_);
}

platform::PrefWrite ShopCache::setCachedBonuses(base::Json list) {
    cachedBonuses_ = std::move(list);
    emit changed();
    return prefs_.writeJson("cached_bonuses", *cachedBonuses_);
}

std::optional<base::Json> ShopCache::readCachedLegalDocuments() const {
    auto fail = [](const std::string& why) {
        base::logWarning(kLogTag, "Failed to load legal documents: " + why);
        return std::nullopt;
    };
    auto s = prefs_.store();
    if (!s) return fail(s.error());
    const auto text = s.value()->readText("legal_documents");
    // Tested before the error branch, so having nothing stored yet gives none without a warning.
    if (text.missing() || (text.ok() && text->empty())) return std::nullopt;
    if (!text.ok()) return fail(text.message());
    auto parsed = base::parseJson(*text);
    if (!parsed) return fail(parsed.error());
    if (!parsed->is_array()) return fail("not a list");
    for (const auto& item : *parsed) {
        // One bad item rejects the whole list, so a caller gets either objects throughout or
        // nothing.
        if (!item.is_object()) return fail("an item is not a map");
    }
    return std::move(parsed).value();
}

void ShopCache::saveLegalDocuments(const base::Json& list) {
    const auto written = prefs_.writeJson("legal_documents", list);
    if (!written) base::logWarning(kLogTag, "Failed to save legal documents: " + written.error());
}

platform::PrefWrite ShopCache::clearUserCache() {
    // For plans and bonuses the memory copy is dropped before listeners are told, so a handler of
    // changed() already sees them gone even though the key is removed afterwards.
    return inOrder(
        [&] {
            cachedProducts_.reset();
            emit changed();
            return prefs_.remove("cached_products");
        },
        [&] {
            cachedBonuses_.reset();
            emit changed();
            return prefs_.remove("cached_bonuses");
        },
        [&] { return prefs_.remove("legal_documents"); },
        [&] {
            emit changed();
            return prefs_.remove("user_bonus_status");
        });
}

}  // namespace app
