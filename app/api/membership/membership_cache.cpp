/*
 * Keeps the membership area's stored values in memory and mirrors each change to the preference
 * store. Construction loads them, and getters then answer from memory alone. Setters update the
 * member first, emit changed(), and return the result of the write, so listeners already see the
 * new value whatever the write's outcome. The membership and its expiry are two keys, written or
 * removed through inOrder as a pair.
 */
#include "app/api/membership/membership_cache.h"

#include "base/time.h"

namespace app {

MembershipCache::MembershipCache(StoreOpener openStore, QObject* parent)
    : QObject(parent), prefs_(std::move(openStore)) {
    serverList_ = prefs_.readJsonCache("server_list", true);
    cachedMembership_ = prefs_.readJsonCache("cached_membership", false);
    auto s = prefs_.store();
    // Without a store the expiry and the node choice stay empty, which reads as expired and as no
    // choice.
    if (!s) return;
    membershipExpiredAt_ = s.value()->getText("membership_expired_at");
    const auto zone = s.value()->readText("selected_zone");
    if (zone.ok()) selectedZone_ = *zone;
}

bool MembershipCache::isStoredMembershipExpired() const {
    if (!membershipExpiredAt_ || membershipExpiredAt_->empty()) return true;
    const auto expiry = base::parseIso8601(*membershipExpiredAt_);
    // The comparison is strict: at the exact moment of expiry the membership still counts.
    return !expiry || base::UtcTime::now() > *expiry;
}

platform::PrefWrite MembershipCache::setCachedMembership(base::Json membership) {
    // The expiry has to be copied out before `membership` is moved from below.
    std::string expiry;
    if (membership.is_object() && membership.contains("expired_at"))
        expiry = base::textOf(membership["expired_at"]);
    cachedMembership_ = std::move(membership);
    // A membership without an expiry text leaves the earlier one in place, and the second write
    // below stores that one again.
    if (!expiry.empty()) membershipExpiredAt_ = expiry;
    // A directly connected slot runs here and must leave cachedMembership_ set, because the write
    // that follows dereferences it.
    emit changed();
    return inOrder([&] { return prefs_.writeJson("cached_membership", *cachedMembership_); },
                   [&] {
                       return membershipExpiredAt_ && !membershipExpiredAt_->empty()
                                  ? prefs_.writeText("membership_expired_at", *membershipExpiredAt_)
                                  : prefWritten();
                   });
}

platform::PrefWrite MembershipCache::clearMembershipCache() {
    cachedMembership_.reset();
    membershipExpiredAt_.reset();
    emit changed();
    return inOrder([&] { return prefs_.remove("cached_membership"); },
                   [&] { return prefs_.remove("membership_expired_at"); });
}

platform::PrefWrite MembershipCache::setServerList(base::Json list) {
    serverList_ = std::move(list);
    emit changed();
    return prefs_.writeJson("server_list", *serverList_);
}

platform::PrefWrite MembershipCache::setSelectedZone(std::optional<std::string> zone) {
    selectedZone_ = std::move(zone);
    emit changed();
    return selectedZone_ ? prefs_.writeText("selected_zone", *selectedZone_) : prefs_.remove("selected_zone");
}

platform::PrefWrite MembershipCache::clearUserCache() {
    return inOrder(
        [&] {
            // Memory is cleared inside the step, so each part is dropped when its step runs, with
            // its own changed() signal.
            serverList_.reset();
            emit changed();
            return prefs_.remove("server_list");
        },
        [&] { return setSelectedZone(std::nullopt); }, [&] { return clearMembershipCache(); });
}

}  // namespace app
