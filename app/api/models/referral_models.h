#pragma once
// Referral, commission and bonus records.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

// The user's own referral record; every field is required.
struct AffiliateInfo {
    std::int64_t id = 0;
    std::string code;  // the user's referral code
    std::int64_t tier = 0;
    std::int64_t totalCount = 0;
    std::int64_t totalCommission = 0;  // cents
    std::string status;
    DateTime createdAt;

    static AffiliateInfo fromJson(const base::Json& json);
    base::Json toJson() const;
};

// The referral record of a referred user.
struct DownlineMember {
    std::int64_t id = 0;
    std::string code;
    std::string userId;
    std::optional<std::string> referrerId;
    std::int64_t count = 0;
    std::int64_t commission = 0;  // cents
    std::string status = "active";
    // None when the backend gave no time: such a member never counts as new.
    std::optional<DateTime> createdAt;
    DateTime updatedAt;

    static DownlineMember fromJson(const base::Json& json);
    base::Json toJson() const;
};

// The referral tree: item n holds the members at level n + 1.
struct Downline {
    std::int64_t levels = 0;
    std::vector<std::vector<DownlineMember>> downline;

    static Downline fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct CommissionStats {
    std::int64_t totalEarned = 0;  // cents
    std::int64_t thisMonth = 0;    // cents
    std::int64_t totalCount = 0;
    std::int64_t totalCommission = 0;  // cents
    // Referral level → value, in the order the backend sent them.
    std::vector<std::pair<std::int64_t, std::int64_t>> byDistance;

    static CommissionStats fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct CommissionRecord {
    std::int64_t id = 0;
    std::int64_t affId = 0;
    std::int64_t srcId = 0;
    std::int64_t amount = 0;    // cents
    std::int64_t distance = 0;  // referral level
    DateTime createdAt;

    static CommissionRecord fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct CommissionHistory {
    std::int64_t total = 0;
    std::vector<CommissionRecord> commissions;

    static CommissionHistory fromJson(const base::Json& json);
    base::Json toJson() const;
};

// A bonus the user can claim or has claimed.
struct Bonus {
    std::string name;
    double days = 0.0;
    std::optional<bool> available;
    std::optional<bool> claimed;
    std::optional<std::string> reason;

    static Bonus fromJson(const base::Json& json);
    base::Json toJson() const;
};

}  // namespace app
