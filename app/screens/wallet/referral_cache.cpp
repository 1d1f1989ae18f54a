/*
 * Keeps four JSON values in memory as a mirror of the preference store. The constructor fills
 * them; afterwards reads are served from memory, and each change runs through set or drop, which
 * keep memory, signal and store in the same order. The returned PrefWrite stands for the store's
 * part only, as memory has already changed by then.
 */
#include "app/screens/wallet/referral_cache.h"

namespace app {

ReferralCache::ReferralCache(StoreOpener openStore, QObject* parent)
    : QObject(parent), prefs_(std::move(openStore)) {
    cachedReferralRules_ = prefs_.readJsonCache("cached_referral_rules", false);
    cachedDownlineData_ = prefs_.readJsonCache("cached_downline_data", false);
    cachedCommissionStats_ = prefs_.readJsonCache("cached_commission_stats", false);
    cachedCommissionHistory_ = prefs_.readJsonCache("cached_commission_history", true, true);
}

// Nothing stored, a JSON null and an empty list all count as no history.
bool ReferralCache::hasCachedCommissionHistory() const {
    return cachedCommissionHistory_ && !cachedCommissionHistory_->is_null() &&
           !cachedCommissionHistory_->empty();
}

platform::PrefWrite ReferralCache::set(std::optional<base::Json>& field, const char* key, base::Json value) {
    // Stored before the signal, so a directly connected listener already reads the new value.
    field = std::move(value);
    emit changed();
    return prefs_.writeJson(key, *field);
}

platform::PrefWrite ReferralCache::drop(std::optional<base::Json>& field, const char* key) {
    // Leaves no value at all, which readers can tell from a stored JSON null.
    field.reset();
    emit changed();
    return prefs_.remove(key);
}

platform::PrefWrite ReferralCache::setCachedReferralRules(base::Json rules) {
    return set(cachedReferralRules_, "cached_referral_rules", std::move(rules));
}
platform::PrefWrite ReferralCache::setCachedDownlineData(base::Json data) {
    return set(cachedDownlineData_, "cached_downline_data", std::move(data));
}
platform::PrefWrite ReferralCache::setCachedCommissionStats(base::Json stats) {
    return set(cachedCommissionStats_, "cached_commission_stats", std::move(stats));
}
platform::PrefWrite ReferralCache::setCachedCommissionHistory(base::Json list) {
    return set(cachedCommissionHistory_, "cached_commission_history", std::move(list));
}

platform::PrefWrite ReferralCache::clearUserCache() {
    // Passed as callables, so that inOrder runs the drops instead of all four starting while its
    // arguments are evaluated. Each drop emits changed() for itself.
    return inOrder([&] { return drop(cachedReferralRules_, "cached_referral_rules"); },
                   [&] { return drop(cachedDownlineData_, "cached_downline_data"); },
                   [&] { return drop(cachedCommissionStats_, "cached_commission_stats"); },
                   [&] { return drop(cachedCommissionHistory_, "cached_commission_history"); });
}

}  // namespace app
