#pragma once
// What App knows of the user's paid period and usage quota, and the user's node
// choice, which a country the quota does not allow sends back to the automatic
// choice. The API provider holds one, applies its user-record marks and tells
// its listeners; nothing here notifies or sends a request.
//
//   app::MembershipState state;
//   app::MemberDataOutcome out = state.applyMemberData(data, cache);
//   if (out.mark) ... put "is_membership" / "expired_at" into the user record
//   if (out.wentOverQuota) ... refresh the tunnel configuration
#include <optional>
#include <string>

#include "app/api/membership/usage_quota.h"
#include "base/json.h"
#include "base/time.h"

namespace app {

class MembershipCache;

// What the user record receives: "is_membership" and "expired_at".
struct MemberMark {
    bool isMember = false;
    std::string expiredAt;
};

struct MemberDataOutcome {
    std::optional<MemberMark> mark;
    // Usage was within the quota before this answer and is over it now.
    bool wentOverQuota = false;
};

class MembershipState {
public:
    static constexpr const char* kAutoNode = "Auto";
    static constexpr const char* kSmartChoice = "Smart";

    const std::optional<base::Json>& membership() const { return membership_; }
    const std::optional<base::UtcTime>& membershipExpiresAt() const { return expiresAt_; }
    const UsageQuota& usage() const { return usage_; }
    const std::string& nodeChoice() const { return nodeChoice_; }
    bool isAutoNode() const { return isAutoNode_; }

    // Answers the over-quota flag from before. No map (or an unreadable one): the block is cleared.
    bool applyUsageQuota(const base::Json* usage);
    void clearUsageQuota() { usage_ = UsageQuota{}; }

    // `data`: the "data" of a GET /member answer. With a status it becomes the
    // membership and is cached in `cache`.
    MemberDataOutcome applyMemberData(const base::Json& data, MembershipCache* cache);
    // The cached membership, when `cache` holds one; an expiry in the past
    // keeps membershipExpiresAt as it is and marks the user as no member.
    std::optional<MemberMark> applyCachedMembership(const MembershipCache* cache);
    // No membership, no expiry, an empty usage block.
    void dropMembership();

    void restoreNodeChoice(const MembershipCache* cache);
    // "Smart": automatic. "<CC>_Auto": that country. A country the quota does not allow: automatic.
    void selectNode(const std::string& choice, MembershipCache* cache);
    void setNodeLabel(std::string label) { nodeChoice_ = std::move(label); }

    // Over quota, a country given, and an allowed list that lacks it (exact match).
    bool isCountryRestricted(const std::string& country) const;
    // The user record's "expired_at", else membershipExpiresAt as ISO 8601, else none.
    std::optional<std::string> membershipExpiryText(const std::optional<base::Json>& user) const;
    // No or an unreadable expiry: expired. A zone-less text is UTC.
    bool hasMembershipExpired(const std::optional<base::Json>& user) const;
    std::int64_t usedGigabytes() const { return wholeGigabytes(usage_.monthBytes); }
    std::int64_t capGigabytes() const { return wholeGigabytes(usage_.capBytes); }

private:
    std::optional<base::Json> membership_;
    std::optional<base::UtcTime> expiresAt_;
    UsageQuota usage_;
    std::string nodeChoice_ = "All";
    bool isAutoNode_ = true;
};

}  // namespace app
