#pragma once
// How the order history shows orders: the filter, prices, product names,
// relative times and the status labels, glyphs and colours. Pure functions of
// the order maps, the plan list and the catalogue.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/time.h"

namespace app {

class AppLocalizations;

// "all": the list itself; otherwise the maps whose "status" equals the filter exactly.
base::Json filteredOrders(const base::Json& orders, const std::string& filter);
// The maps whose "status" is exactly `status`.
std::int64_t countOrdersWithStatus(const base::Json& orders, const std::string& status);

// What an order cost, in cents: its own "price" when the backend sends one,
// else the plan's price; either times "amount" (1 when absent, 0 when it is not
// an integer). `plans`: the normalised plans.
struct OrderPrice {
    double cents = 0;
    bool known = false;  // from the order's own price
};
OrderPrice orderLinePrice(const base::Json& order, const base::Json& plans);

// The sum over the completed orders only; an estimate when any of them lacked
// its own price.
struct SpentTotal {
    double cents = 0;
    bool estimate = false;
};
SpentTotal totalSpent(const base::Json& orders, const base::Json& plans);

std::string orderProductName(const AppLocalizations& l10n, const base::Json& order, const base::Json& plans);

// The catalogue's "Just now", "1 hour ago", "Yesterday", "3 days ago" and the
// like, from 7 days on the UTC date d/m/yyyy; "" for none.
std::string formatRelativeTime(const AppLocalizations& l10n, const std::optional<base::UtcTime>& time,
                               base::UtcTime now);

// The catalogue's pending, completed, refunded or cancelled word for a status
// text; a status without a word as it is; none ("") is pending.
std::string orderStatusLabel(const AppLocalizations& l10n, const std::string& status);
// The registry name of the status glyph: completed and pending have their own,
// every other status the information glyph.
std::string orderStatusIcon(const std::string& status);
// ARGB of the status; none for a status without a style (the theme's text colour).
std::optional<std::uint32_t> orderStatusColor(const std::string& status);

// "status" of a map as text, "" when absent.
std::string orderStatusText(const base::Json& order);

}  // namespace app
