#pragma once
// How the shop shows bonuses: which are shown and in which order, their
// titles, reward texts, accents and card states. Pure functions.
#include <string>

#include "base/json.h"

namespace app {

class AppLocalizations;

// Without "refer_bonus"; "share_bonus" first, each group in list order.
base::Json visibleBonuses(const base::Json& bonuses);
// "super_gift" -> "Super Gift".
std::string prettifyBonusName(const std::string& name);
std::string bonusTitle(const AppLocalizations& l10n, const std::string& name);
// Days (whole, else one decimal) from one day on, else hours, else whole minutes.
std::string bonusDurationText(const AppLocalizations& l10n, double days);
// "available", "claimed" or "locked" for a signed-in user's bonus.
std::string bonusCardState(const base::Json& bonus);
// The registry name of the round kind icon.
std::string bonusKindIcon(const std::string& name);
// The welcome and referral bonuses take the theme's secondary colour.
bool bonusUsesSecondaryAccent(const std::string& name);

}  // namespace app
