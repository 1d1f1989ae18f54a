/*
 * Holds the current membership, its expiry, the usage quota and the node choice, and updates them
 * from a server answer or from the cache. Both sources pass their usage block through
 * applyUsageQuota and return marks for the caller to put into the user record. The quota then
 * decides which countries selectNode accepts, so a choice is judged by the usage applied last.
 * Restoring a node choice only copies the stored zone; it does not test it against the quota.
 */
#include "app/api/membership/membership_state.h"

#include "app/api/membership/membership_cache.h"
#include "app/foundation/utc_time_text.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

// A JSON null counts as absent. The pointer refers into `object`, so it is valid only while that
// object lives and the entry stays in it.
const base::Json* field(const base::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string textFormOf(const base::Json* value) { return value ? base::textOf(*value) : std::string(); }

bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutEvery(std::string text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
    return text;
}

}  // namespace

bool MembershipState::applyUsageQuota(const base::Json* usage) {
    // Saved before usage_ is overwritten, so the caller can tell a new overrun from one already
    // known.
    const bool previous = usage_.overQuota;
    if (!usage || !usage->is_object()) {
        clearUsageQuota();
        return previous;
    }
    try {
        usage_ = readUsageQuota(*usage);
    } catch (const std::exception& e) {
        // A damaged block (a cached one) must not keep stale flags.
        base::logWarning(kTag, std::string("unreadable usage block: ") + e.what());
        // A throwing read leaves usage_ unassigned, so the old block has to be cleared explicitly.
        clearUsageQuota();
    }
    return previous;
}

MemberDataOutcome MembershipState::applyMemberData(const base::Json& data, MembershipCache* cache) {
    const base::Json* status = field(data, "status");
    const std::string expiredAt = textFormOf(field(data, "expired_at"));
    const base::Json* updatedAt = field(data, "updated_at");
    const base::Json* paid = field(data, "paid");
    const base::Json* usage = field(data, "usage");

    MemberDataOutcome out;
    // Has to come before the membership is built, since m["usage"] is written from usage_. A
    // missing usage block clears the quota, even when the answer has no status.
    const bool wasOverQuota = applyUsageQuota(usage && usage->is_object() ? usage : nullptr);
    // Without a status the membership, expiry and cache stay untouched and no mark is returned;
    // only the quota has changed.
    if (status) {
        base::Json m = base::Json::object();
        m["id"] = field(data, "id") ? *field(data, "id") : base::Json(nullptr);
        m["status"] = *status;
        m["expired_at"] = expiredAt;
        m["created_at"] = field(data, "created_at") ? *field(data, "created_at") : base::Json(nullptr);
        m["updated_at"] = updatedAt ? base::textOf(*updatedAt) : std::string();
        m["paid"] = paid && paid->is_boolean() ? paid->get<bool>() : false;
        m["usage"] = usageQuotaToJson(usage_);
        membership_ = m;
        // An empty expiry clears the stored moment, while a text that does not parse leaves the
        // earlier one.
        if (expiredAt.empty()) {
            expiresAt_.reset();
        } else if (auto at = parseIsoUtcOrNull(expiredAt)) {
            expiresAt_ = at;
        }
        out.mark = MemberMark{status->is_string() && status->get<std::string>() == "active", expiredAt};
        if (cache) {
            // A failed write is only logged: the membership in memory and the mark stand
            // regardless.
            const auto written = cache->setCachedMembership(m);
            if (!written) base::logWarning(kTag, "membership not cached: " + written.error());
        }
    }
    // True only on the step from within to over: a second answer that is still over quota gives
    // false.
    out.wentOverQuota = !wasOverQuota && usage_.overQuota;
    return out;
}

std::optional<MemberMark> MembershipState::applyCachedMembership(const MembershipCache* cache) {
    if (!cache || !cache->cachedMembership()) return std::nullopt;
    base::Json copy = *cache->cachedMembership();
    if (!copy.is_object()) return std::nullopt;
    const std::string expiry = cache->membershipExpiredAt().value_or("");
    // The separately stored expiry takes precedence over the one inside the cached record.
    if (!expiry.empty()) copy["expired_at"] = expiry;
    membership_ = copy;
    const base::Json* usage = field(copy, "usage");
    applyUsageQuota(usage && usage->is_object() ? usage : nullptr);

    // From here on, returning nothing means only that there is no mark; the membership and quota
    // above are already in place.
    if (expiry.empty()) return std::nullopt;
    const auto at = parseIsoUtcOrNull(expiry);
    if (!at) return std::nullopt;
    const bool running = base::UtcTime::now() < *at;
    if (running) expiresAt_ = at;
    const base::Json* status = field(copy, "status");
    const bool active = status && status->is_string() && status->get<std::string>() == "active";
    // "active" with an expiry of yesterday gives isMember false together with that expiry text.
    return MemberMark{active && running, expiry};
}

void MembershipState::dropMembership() {
    membership_.reset();
    expiresAt_.reset();
    clearUsageQuota();
}

void MembershipState::restoreNodeChoice(const MembershipCache* cache) {
    if (!cache) return;
    const std::optional<std::string>& zone = cache->selectedZone();
    // A stored "DE" becomes a fixed choice; a missing or empty zone means automatic.
    if (zone && !zone->empty()) {
        nodeChoice_ = *zone;
        isAutoNode_ = false;
    } else {
        isAutoNode_ = true;
        nodeChoice_ = kAutoNode;
    }
}

void MembershipState::selectNode(const std::string& choice, MembershipCache* cache) {
    if (choice == kSmartChoice) {
        isAutoNode_ = true;
        nodeChoice_ = kAutoNode;
        // Removing the stored zone is what makes the next restoreNodeChoice come back as
        // automatic.
        if (cache) (void)cache->setSelectedZone(std::nullopt);
        return;
    }
    isAutoNode_ = false;
    // The suffix goes first because the quota list is compared by exact text: "DE_Auto" becomes
    // "DE", and that is what gets checked and stored.
    const std::string chosen = endsWith(choice, "_Auto") ? withoutEvery(choice, "_Auto") : choice;
    if (isCountryRestricted(chosen)) {
        // Recurses once at most, since the smart choice returns from the first branch. That branch
        // also removes the stored zone and sets isAutoNode_ back to true.
        selectNode(kSmartChoice, cache);
        return;
    }
    nodeChoice_ = chosen;
    if (cache) (void)cache->setSelectedZone(chosen);
}

bool MembershipState::isCountryRestricted(const std::string& country) const {
    // An empty allowed list restricts nothing, even over quota. With "DE" and "FR" allowed and the
    // quota exceeded, "US" is restricted and "DE" is not.
    if (!usage_.overQuota || country.empty() || usage_.allowedCountries.empty()) return false;
    for (const auto& allowed : usage_.allowedCountries)
        if (allowed == country) return false;
    return true;
}

std::optional<std::string> MembershipState::membershipExpiryText(
    const std::optional<base::Json>& user) const {
    if (user) {
        // The user record wins over expiresAt_ whenever its value is not null, even if that value
        // is an empty text, which hasMembershipExpired then treats as expired.
        if (const base::Json* at = field(*user, "expired_at")) return base::textOf(*at);
    }
    if (expiresAt_) return expiresAt_->toIso8601();
    return std::nullopt;
}

bool MembershipState::hasMembershipExpired(const std::optional<base::Json>& user) const {
    const std::optional<std::string> text = membershipExpiryText(user);
    if (!text || text->empty()) return true;
    // Zone-less texts are UTC here as everywhere else.
    const auto at = parseIsoUtcOrNull(*text);
    return !at || base::UtcTime::now() > *at;
}

}  // namespace app
