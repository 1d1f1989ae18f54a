#pragma once
// How plans are shown: the backend's plan maps turned into ShopPlan maps
// (ordered, with an original price, a badge and an accent colour), their names
// and period labels in the user's language, and every price text the shop, the
// purchase sheet and the order history draw. Pure functions of their arguments,
// the catalogue and the display-price table.
//
// A ShopPlan is a JSON object with the keys "id", "name", "period", "price",
// "originalPrice", "badge" (text or null), "color" (32-bit ARGB); copies for the
// cards add "displayPrice" and "displayPriceUsd", the purchase flow "quantity".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

class AppLocalizations;

inline constexpr std::uint32_t kPlanCheapestColor = 0xFF1A9BB8;
inline constexpr std::uint32_t kPlanHighestColor = 0xFFF44336;

// A number under `key` as a real; `fallback` when absent or not a number.
double planNumber(const base::Json& plan, const char* key, double fallback = 0.0);

// Negative, zero or positive: by "price", then by "period" (absent counts 0).
int comparePlans(const base::Json& a, const base::Json& b);
// The ShopPlan list in display order: cheapest first, equal prices by the
// shorter period. Items that are not objects are skipped.
base::Json normalizePlans(const base::Json& plans);
base::Json buildShopPlan(std::size_t index, bool cheapest, bool highest, const base::Json& plan,
                         std::size_t count);
std::uint32_t planAccentColor(std::size_t index, std::size_t count, bool cheapest, bool highest);
std::uint32_t lerpArgb(std::uint32_t a, std::uint32_t b, double t);
// The plan with the highest "price", the later one on a tie; null for an empty list.
base::Json topPricedPlan(const base::Json& plans);

// Lower case without whitespace, hyphens or underscores: "Half-Year" -> "halfyear".
std::string productNameKey(const std::string& name);
std::string getProductName(const AppLocalizations& l10n, const std::string& name);
// Whole days with the day unit, else whole hours, else whole minutes.
std::string planPeriodLabel(const AppLocalizations& l10n, std::optional<double> periodDays);
std::string planBadgeLabel(const AppLocalizations& l10n, const base::Json& badge);

// The discount of a plan before any display price: percent, halves away from zero.
std::int64_t planDiscountPercent(const base::Json& plan);
// "price" (absent 0) below "originalPrice" (absent: the price).
bool hasPlanDiscount(const base::Json& plan);
std::string displayPriceText(const base::Json& plan);
std::string originalPriceText(const base::Json& plan);
std::optional<std::int64_t> usdOriginalPrice(const base::Json& plan);
std::optional<std::string> usdOriginalPriceText(const base::Json& plan);
// The unit price of a purchase: "displayPrice", else "price", else 0 (cents).
double planUnitPrice(const base::Json& plan);

// A copy for a card: "displayPrice", "displayPriceUsd" when the table has one,
// and "MOST_POPULAR" on the top plan when it has no badge.
base::Json decoratePlanForCard(const base::Json& plan, const base::Json& top);

// The six lines of what a membership gives.
std::vector<std::string> membershipBenefitLines(const AppLocalizations& l10n);

}  // namespace app
