/*
 * Decides how bonus records from JSON appear in the shop: their order, title, duration text, icon,
 * accent and card state. The name field drives most choices, with a general answer for names not
 * known here. Records are read defensively, so a missing or wrongly typed field gives an empty
 * name or a false flag.
 */
#include "app/screens/shop/bonus_presentation.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/l10n/app_localizations.h"

namespace app {

namespace {

std::string nameOf(const base::Json& bonus) {
    if (!bonus.is_object()) return "";
    auto it = bonus.find("name");
    return it != bonus.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a real JSON true counts; a 1 or the text "true" reads as false.
bool flag(const base::Json& bonus, const char* key) {
    auto it = bonus.find(key);
    return it != bonus.end() && it->is_boolean() && it->get<bool>();
}

// Whole numbers without decimals, others with one.
std::string oneDecimal(double value) {
    // The tolerance absorbs rounding noise from the days-to-hours product, so a value a hair off 7
    // gives "7", while 2.5 gives "2.5".
    if (std::fabs(value - std::round(value)) < 1e-9)
        return std::to_string(static_cast<long long>(std::round(value)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

// Anything but an array gives an empty array. An entry that is not an object is kept as an empty
// object, so it still takes a place, among the others, and later reads as locked.
base::Json visibleBonuses(const base::Json& bonuses) {
    base::Json share = base::Json::array();
    base::Json others = base::Json::array();
    if (bonuses.is_array())
        for (const base::Json& b : bonuses) {
            const std::string name = nameOf(b);
            if (name == "refer_bonus") continue;
            (name == "share_bonus" ? share : others).push_back(b.is_object() ? b : base::Json::object());
        }
    for (base::Json& b : others) share.push_back(std::move(b));
    return share;
}

// Splitting on whitespace also drops leading, trailing and doubled underscores: "__BIG_gift"
// becomes "Big Gift".
std::string prettifyBonusName(const std::string& name) {
    std::string spaced = name;
    for (char& c : spaced)
        if (c == '_') c = ' ';
    std::istringstream words(spaced);
    std::string word, out;
    while (words >> word) {
        for (std::size_t i = 0; i < word.size(); ++i)
            word[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(word[i]))
                                               : std::tolower(static_cast<unsigned char>(word[i])));
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

std::string bonusTitle(const AppLocalizations& l10n, const std::string& name) {
    if (name == "welcome_bonus") return std::string(l10n.getStartedFree());
    if (name == "refer_bonus") return std::string(l10n.referBonus());
    if (name == "share_bonus") return std::string(l10n.shareBonus());
    return prettifyBonusName(name);
}

std::string bonusDurationText(const AppLocalizations& l10n, double days) {
    // NaN and infinity are treated as zero and end up as 0 minutes.
    if (!std::isfinite(days)) days = 0;
    if (days >= 1) return l10n.daysShort(MessageArg(oneDecimal(days)));
    const double hours = days * 24;
    // 0.5 days is 12 hours and shows as hours; 0.02 days is 0.48 hours, so it shows as 29 minutes.
    if (hours < 1) return l10n.minutesShort(static_cast<std::int64_t>(std::round(hours * 60)));
    return l10n.hoursShort(MessageArg(oneDecimal(hours)));
}

std::string bonusCardState(const base::Json& bonus) {
    if (!bonus.is_object()) return "locked";
    // Checked before "claimed", so a bonus with both flags set shows as available.
    if (flag(bonus, "available")) return "available";
    if (flag(bonus, "claimed")) return "claimed";
    return "locked";
}

std::string bonusKindIcon(const std::string& name) {
    if (name == "welcome_bonus") return "gift";
    if (name == "refer_bonus") return "users";
    if (name == "share_bonus") return "link";
    return "star";
}

bool bonusUsesSecondaryAccent(const std::string& name) {
    return name == "welcome_bonus" || name == "refer_bonus";
}

}  // namespace app
