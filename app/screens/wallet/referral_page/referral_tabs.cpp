/*
 * Turns the wallet's referral state and its loosely typed JSON into values the tiers, downline and
 * earnings tabs can draw. tiersTab() combines rates, member counts and earnings into level cards
 * and a next-tier card, while downlineRows() and commissionRows() each produce at most ten rows.
 * The small readers at the top absorb missing or wrongly typed fields by giving a fallback, so one
 * bad field does not lose the whole tab. The functions keep no state between calls; the texts and
 * data come in as arguments.
 */
#include "app/screens/wallet/referral_page/referral_tabs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/foundation/money_text.h"

namespace app {

namespace {

using enum MessageId;

// Ordered by tier level, with level 1 at index 0. The upper bound 4 in tierStyleForLevel() and
// tiersTab() is the last index of this table, so a change in its length must be made there too.
// Colours are written as alpha, red, green, blue.
constexpr TierStyle kTierStyles[] = {
    {"Bronze", "certificate", 0xFF8B6914, {0xFF8B6914, 0xFFCD7F32}},
    {"Silver", "medal", 0xFF607D8B, {0xFF607D8B, 0xFF90A4AE}},
    {"Gold", "star", 0xFFD4AF37, {0xFFD4AF37, 0xFFF4E19B}},
    {"Platinum", "star", 0xFF9C27B0, {0xFF9C27B0, 0xFFE1BEE7}},
    {"Diamond", "certificate", 0xFF00BCD4, {0xFF00BCD4, 0xFF80DEEA}},
};

constexpr std::uint32_t kGreen = 0xFF4CAF50;

std::int64_t integerAt(const base::Json& map, const char* key, std::int64_t fallback = 0) {
    if (!map.is_object()) return fallback;
    auto it = map.find(key);
    if (it == map.end() || !it->is_number()) return fallback;
    // A fractional number loses its fraction: 12.9 is read as 12. Text such as "12" is not a
    // number and gives the fallback.
    return it->is_number_integer() ? it->get<std::int64_t>() : static_cast<std::int64_t>(it->get<double>());
}

std::string idAt(const base::Json& map) {
    auto it = map.find("id");
    // A missing or null id gives an empty string, so the row is still built but has no key of its
    // own.
    return it == map.end() || it->is_null() ? std::string() : base::textOf(*it);
}

double realAt(const base::Json& map, const char* key, double fallback = 0) {
    if (!map.is_object()) return fallback;
    auto it = map.find(key);
    // Keeps the fraction, unlike integerAt().
    return it != map.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string levelName(const AppLocalizations& texts, std::int64_t level) {
    switch (level) {
        case 1:
            return std::string(texts.text(directReferral));
        case 2:
            return std::string(texts.text(secondaryReferral));
        case 3:
            return std::string(texts.text(tertiaryReferral));
        case 4:
            return std::string(texts.text(quaternaryReferral));
        case 5:
            return std::string(texts.text(quinaryReferral));
        default:
            // Levels without a name of their own borrow the direct one with a suffix, so level 6
            // ends in " L6".
            return std::string(texts.text(directReferral)) + " L" + std::to_string(level);
    }
}

void levelLook(std::int64_t level, std::uint32_t tierColor, LevelCard& card) {
    switch (level) {
        case 1:
            card.icon = "user";
            // Level 1 alone takes the colour of the user's tier; the others are fixed. This
            // palette belongs to the level cards and differs from levelColor(): level 2 is blue
            // here and orange there.
            card.color = tierColor;
            return;
        case 2:
            card.icon = "user-group";
            card.color = 0xFF2196F3;
            return;
        case 3:
            card.icon = "people-group";
            card.color = 0xFF009688;
            return;
        case 4:
            card.icon = "handshake";
            card.color = 0xFFFF9800;
            return;
        case 5:
            card.icon = "earth-americas";
            card.color = 0xFF9C27B0;
            return;
        default:
            card.icon = "earth-americas";
            card.color = 0xFF9E9E9E;
            return;
    }
}

// "by_distance" as level -> cents; keys that are no decimal integer and values
// that are no number are left out.
std::map<std::int64_t, double> byLevel(const base::Json& stats) {
    std::map<std::int64_t, double> out;
    if (!stats.is_object()) return out;
    auto it = stats.find("by_distance");
    if (it == stats.end() || !it->is_object()) return out;
    for (const auto& [key, value] : it->items()) {
        std::int64_t level = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level);
        // The number must use up the whole key: "2" is accepted, while "2a", "+2" and an empty key
        // are skipped.
        if (error != std::errc() || end != key.data() + key.size() || !value.is_number()) continue;
        // Fractions of a cent are cut off, so 1250.9 counts as 1250.
        out[level] = value.is_number_integer() ? static_cast<double>(value.get<std::int64_t>())
                                               : std::trunc(value.get<double>());
    }
    return out;
}

Requirement requirement(double have, double need) {
    Requirement r;
    r.met = have >= need;
    // A need of zero or less counts as full progress, which also avoids dividing by zero. With a
    // need of 50, having 30 gives 0.6 and having 80 is held at 1.0. The caller fills in the text.
    r.progress = need <= 0 ? 1.0 : std::clamp(have / need, 0.0, 1.0);
    return r;
}

}  // namespace

const TierStyle& tierStyleForLevel(std::int64_t level) {
    // Levels outside the table take the nearest end: 0 gives Bronze and 9 gives Diamond.
    return kTierStyles[std::clamp<std::int64_t>(level - 1, 0, 4)];
}

std::string tierDisplayName(const AppLocalizations& texts, const std::string& name) {
    if (name == "Bronze") return std::string(texts.text(tierBronze));
    if (name == "Silver") return std::string(texts.text(tierSilver));
    if (name == "Gold") return std::string(texts.text(tierGold));
    if (name == "Platinum") return std::string(texts.text(tierPlatinum));
    if (name == "Diamond") return std::string(texts.text(tierDiamond));
    // A name without a translation is shown as it came.
    return name;
}

TiersTab tiersTab(const AppLocalizations& texts, const ReferralState& referral,
                  const std::map<std::int64_t, std::int64_t>& membersByLevel,
                  const std::map<std::int64_t, std::int64_t>& newByLevel) {
    TiersTab tab;
    // Rounding matters because the rate is a binary fraction: 0.29 times 100 comes out just under
    // 29 and a plain cast would give 28. This is set before the check for tiers, so the bonus is
    // returned even when there are none.
    if (!referral.commissionRates.empty())
        tab.firstPaymentPercent =
            static_cast<std::int64_t>(std::round(referral.commissionRates.front() * 100.0));
    const base::Json& tiers = referral.rewardTiers;
    if (!tiers.is_array() || tiers.empty()) return tab;
    tab.noTiers = false;
    const std::int64_t level = referral.referralTier;
    const auto d = static_cast<std::size_t>(std::clamp<std::int64_t>(level - 1, 0, 4));
    // Level 3 reads index 2. If the list is shorter than the level asks for, the last tier is
    // used: with three tiers, level 5 takes the third.
    const base::Json& tier = d < tiers.size() ? tiers[d] : tiers.back();

    // The position in this list is the distance minus one: a direct rate of 10 and indirect rates
    // 5 and 2 give 10, 5, 2. An indirect entry that is no number becomes 0 rather than being
    // dropped, which would shift the later rates to the wrong level.
    std::vector<std::int64_t> rates{integerAt(tier, "direct_commission")};
    if (tier.is_object())
        if (auto it = tier.find("indirect_commission"); it != tier.end() && it->is_array())
            for (const base::Json& rate : *it)
                rates.push_back(rate.is_number() ? static_cast<std::int64_t>(rate.get<double>()) : 0);
    const std::map<std::int64_t, double> earned = byLevel(referral.commissionStats);
    const std::uint32_t tierColor = tierStyleForLevel(level).color;
    // A user sees as many cards as their tier level, as far as rates exist. With the rates 10, 5,
    // 2, level 2 gives the cards for 10 and 5, and level 0 gives none.
    for (std::size_t j = 0; j < rates.size() && static_cast<std::int64_t>(j) < level; ++j) {
        const auto key = static_cast<std::int64_t>(j);
        LevelCard card;
        card.name = levelName(texts, key + 1);
        levelLook(key + 1, tierColor, card);
        // The two member maps count levels from 0, but the earnings map counts from 1. The second
        // card (j = 1) therefore reads members at 1 and earnings at 2.
        card.members = membersByLevel.contains(key) ? membersByLevel.at(key) : 0;
        card.newThisMonth = newByLevel.contains(key) ? newByLevel.at(key) : 0;
        card.commissionCents = earned.contains(key + 1) ? earned.at(key + 1) : 0;
        card.ratePercent = rates[j];
        tab.levels.push_back(std::move(card));
    }

    // With five tiers, levels 2 to 4 get a next-tier card; level 1 and the last level do not. The
    // last condition guards the read of tiers[d + 1].
    if (level > 1 && level < static_cast<std::int64_t>(tiers.size()) && d + 1 < tiers.size()) {
        const base::Json& next = tiers[d + 1];
        // A list longer than the style table reuses the last style for its further tiers.
        const TierStyle& style = kTierStyles[std::min<std::size_t>(d + 1, 4)];
        NextTier card;
        card.name = tierDisplayName(texts, next.is_object() && next.value("name", base::Json()).is_string()
                                               ? next["name"].get<std::string>()
                                               : std::string());
        card.icon = style.icon;
        card.color = style.color;
        const base::Json threshold = next.is_object() ? next.value("threshold", base::Json()) : base::Json();
        // These needs stay in force when there is no usable threshold. An object can replace both,
        // while a plain number replaces the member need alone.
        std::int64_t memberNeed = 50;
        double commissionNeed = 50000;
        if (threshold.is_object()) {
            memberNeed = integerAt(threshold, "member", 50);
            commissionNeed = realAt(threshold, "commission", 50000);
        } else if (threshold.is_number()) {
            memberNeed = static_cast<std::int64_t>(threshold.get<double>());
        }
        std::int64_t members = 0;
        // Members of all levels in the map count towards the next tier, including levels that have
        // no card above.
        for (const auto& [_, count] : membersByLevel) members += count;
        const double totalEarned = realAt(referral.commissionStats, "total_earned");
        card.members = requirement(static_cast<double>(members), static_cast<double>(memberNeed));
        // requirement() leaves the text empty, so it is set after the call. With 30 members of 50
        // the progress is 0.6 and the text "30 / 50".
        card.members.text = std::to_string(members) + " / " + std::to_string(memberNeed);
        card.commission = requirement(totalEarned, commissionNeed);
        card.commission.text = formatMoneyText(totalEarned) + " / " + formatMoneyText(commissionNeed);
        tab.next = std::move(card);
    }
    return tab;
}

// Colours for the commission rows; the level cards get theirs from levelLook().
std::uint32_t levelColor(std::int64_t level) {
    switch (level) {
        case 1:
            return kGreen;
        case 2:
            return 0xFFFF9800;
        case 3:
            return 0xFF2196F3;
        case 4:
            return 0xFF9C27B0;
        case 5:
            return 0xFF009688;
        default:
            return 0xFF9E9E9E;
    }
}

std::string levelLabel(const AppLocalizations& texts, std::int64_t level) {
    switch (level) {
        case 1:
            return std::string(texts.text(depthLabelD1));
        case 2:
            return std::string(texts.text(depthLabelD2));
        case 3:
            return std::string(texts.text(depthLabelD3));
        default:
            // Levels without a translated label are written plainly, so level 4 gives "D4".
            return "D" + std::to_string(level);
    }
}

std::vector<DownlineRow> downlineRows(const base::Json& downline) {
    std::vector<DownlineRow> rows;
    if (!downline.is_object()) return rows;
    auto levels = downline.find("downline");
    if (levels == downline.end() || !levels->is_array()) return rows;
    std::int64_t distance = 0;
    for (const base::Json& level : *levels) {
        // Counted before the type check, so a malformed entry still takes up its distance: a list,
        // a null and a list give distances 1 and 3.
        ++distance;
        if (!level.is_array()) continue;
        for (const base::Json& member : level) {
            if (!member.is_object()) continue;
            rows.push_back(
                {distance, integerAt(member, "count"), integerAt(member, "commission"), idAt(member)});
        }
    }
    // Sorted before the cut, so the ten highest commissions remain. The stable sort leaves equal
    // commissions in their original order, nearer levels first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DownlineRow& a, const DownlineRow& b) { return a.commission > b.commission; });
    if (rows.size() > 10) rows.resize(10);
    return rows;
}

std::string commissionDate(const AppLocalizations& texts, const std::string& iso) {
    // A zone-less time reads as UTC, so its date stays as written.
    const std::optional<base::UtcTime> when = base::parseIso8601(iso);
    // A time that cannot be parsed leaves the date blank, and the row is still shown.
    if (!when) return "";
    static constexpr MessageId kMonths[] = {monthShortJan, monthShortFeb, monthShortMar, monthShortApr,
                                            monthShortMay, monthShortJun, monthShortJul, monthShortAug,
                                            monthShortSep, monthShortOct, monthShortNov, monthShortDec};
    const base::UtcTime::Civil date = when->civil();
    // Months count from 1 and the table from 0, so March (3) reads index 2. The day has no leading
    // zero.
    return std::to_string(date.day) + " " + std::string(texts.text(kMonths[date.month - 1])) + " " +
           std::to_string(date.year);
}

std::vector<CommissionRow> commissionRows(const AppLocalizations& texts, const base::Json& records) {
    std::vector<CommissionRow> rows;
    if (!records.is_array()) return rows;
    for (const base::Json& record : records) {
        // Takes the first ten objects in the order given, without sorting. Entries that are no
        // objects are skipped and do not count towards the ten.
        if (rows.size() == 10) break;
        if (!record.is_object()) continue;
        // A record without a numeric distance is treated as level 1, which sets both its label and
        // its colour.
        const std::int64_t level = integerAt(record, "distance", 1);
        const auto created = record.find("created_at");
        rows.push_back({levelLabel(texts, level), levelColor(level),
                        created != record.end() && created->is_string()
                            ? commissionDate(texts, created->get<std::string>())
                            : std::string(),
                        "+" + formatMoneyText(static_cast<double>(integerAt(record, "amount"))),
                        idAt(record)});
    }
    return rows;
}

}  // namespace app
