#pragma once
// What the referral page's tiers, downline and earnings tabs show, read from the
// wallet's referral state: the tier styles, the level cards of the user's tier
// and the next tier's requirements, the top of the downline by commission, and
// the commission summary and records. Pure: no loads, no state.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/l10n/app_localizations.h"
#include "app/screens/wallet/referral_state.h"
#include "base/json.h"
#include "base/time.h"

namespace app {

struct TierStyle {
    const char* name;
    const char* icon;  // the icon registry's name
    std::uint32_t color;
    std::uint32_t gradient[2];
};

// The five tiers' styles; a level L takes clamp(L - 1, 0, 4).
const TierStyle& tierStyleForLevel(std::int64_t level);
// "Bronze" ... "Diamond" in the catalogue's words; anything else unchanged.
std::string tierDisplayName(const AppLocalizations& texts, const std::string& name);

struct LevelCard {
    std::string name;
    std::string icon;
    std::uint32_t color;
    std::int64_t members = 0;
    std::int64_t newThisMonth = 0;
    double commissionCents = 0;
    std::int64_t ratePercent = 0;
};

struct Requirement {
    bool met = false;
    double progress = 0;  // 0 to 1
    std::string text;     // "12 / 50", "A$10.00 / A$500.00"
};

struct NextTier {
    std::string name;
    std::string icon;
    std::uint32_t color;
    Requirement members;
    Requirement commission;
};

struct TiersTab {
    std::optional<std::int64_t> firstPaymentPercent;
    bool noTiers = true;
    std::vector<LevelCard> levels;
    std::optional<NextTier> next;
};

TiersTab tiersTab(const AppLocalizations& texts, const ReferralState& referral,
                  const std::map<std::int64_t, std::int64_t>& membersByLevel,
                  const std::map<std::int64_t, std::int64_t>& newByLevel);

// The colour of a referral level on the downline and earnings tabs.
std::uint32_t levelColor(std::int64_t level);
// "D1", "D2", "D3", else "D" and the level.
std::string levelLabel(const AppLocalizations& texts, std::int64_t level);

struct DownlineRow {
    std::int64_t distance = 1;  // the level, 1-based
    std::int64_t count = 0;
    std::int64_t commission = 0;
    std::string id;  // the member's, empty when it has none
};
// Every member of every level, by commission (highest first), the first ten.
std::vector<DownlineRow> downlineRows(const base::Json& downline);

struct CommissionRow {
    std::string level;
    std::uint32_t color;
    std::string date;
    std::string amountText;
    std::string id;  // the record's, empty when it has none
};
// The first ten records in list order.
std::vector<CommissionRow> commissionRows(const AppLocalizations& texts, const base::Json& records);
// The day, the month's name and the year of an ISO 8601 time as written (UTC
// when it carries a zone); "" when it does not read.
std::string commissionDate(const AppLocalizations& texts, const std::string& iso);

}  // namespace app
