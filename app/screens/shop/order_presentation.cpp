/*
 * Reads raw order maps and yields the filtered lists, prices, names and status styles of the order
 * page, without keeping any state. Missing or badly typed fields turn into defaults instead of
 * errors. Prices and product names both look up the order's plan by id, and the total is built
 * from the single line prices. Filtering and totals compare the status exactly, while label, icon
 * and colour ignore its case.
 */
#include "app/screens/shop/order_presentation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/api/models/order.h"
#include "app/foundation/date_text.h"
#include "app/foundation/time_ago_text.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/plan_presentation.h"

namespace app {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can be.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string presentationTextAt(const base::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    return it == map.end() || it->is_null() ? std::string() : base::textOf(*it);
}

// Ids are compared in their text form, not by JSON type, and the first match wins. The pointer
// leads into `plans` and is valid only as long as that list.
const base::Json* findPlan(const base::Json& plans, const std::string& id) {
    if (!plans.is_array()) return nullptr;
    for (const base::Json& p : plans)
        if (p.is_object() && presentationTextAt(p, "id") == id) return &p;
    return nullptr;
}

// Expects an object, which orderLinePrice has checked. An amount of 2.5 or "2" is not an integer
// and makes the line cost 0.
double amountOf(const base::Json& order) {
    auto it = order.find("amount");
    if (it == order.end() || it->is_null()) return 1;
    return it->is_number_integer() ? it->get<double>() : 0;
}

}  // namespace

base::Json filteredOrders(const base::Json& orders, const std::string& filter) {
    if (filter == "all") return orders;
    base::Json out = base::Json::array();
    if (orders.is_array())
        for (const base::Json& o : orders)
            if (o.is_object() && o.contains("status") && o["status"].is_string() && o["status"] == filter)
                out.push_back(o);
    return out;
}

// Goes through filteredOrders, so the status "all" would count the whole list.
std::int64_t countOrdersWithStatus(const base::Json& orders, const std::string& status) {
    return static_cast<std::int64_t>(filteredOrders(orders, status).size());
}

// A price of 500 with amount 3 gives 1500, known; without its own price, a plan at 999 with amount
// 2 gives 1998, not known. With neither the result is 0, not known. An own price of 0 still counts
// as known.
OrderPrice orderLinePrice(const base::Json& order, const base::Json& plans) {
    if (!order.is_object()) return {};
    const double amount = amountOf(order);
    if (auto it = order.find("price"); it != order.end() && it->is_number()) {
        const double price = it->get<double>();
        if (std::isfinite(price)) return {price * amount, true};
    }
    if (order.contains("product_id"))
        if (const base::Json* plan = findPlan(plans, presentationTextAt(order, "product_id")))
            return {planNumber(*plan, "price") * amount, false};
    return {};
}

// Completed orders of 1500 (own price) and 1998 (plan price) give 3498 as an estimate. A completed
// order with no price at all adds 0 but still makes the total an estimate.
SpentTotal totalSpent(const base::Json& orders, const base::Json& plans) {
    SpentTotal total;
    if (!orders.is_array()) return total;
    for (const base::Json& o : orders) {
        if (!o.is_object() || orderStatusText(o) != "completed") continue;
        const OrderPrice price = orderLinePrice(o, plans);
        total.cents += price.cents;
        if (!price.known) total.estimate = true;
    }
    return total;
}

std::string orderProductName(const AppLocalizations& l10n, const base::Json& order, const base::Json& plans) {
    if (!order.is_object()) return "";
    if (order.contains("product_id"))
        if (const base::Json* plan = findPlan(plans, presentationTextAt(order, "product_id"))) {
            // A nameless plan ends the search with "", since getProductName would turn an empty
            // name into " Package". The order's own "product_name" is used only when no plan
            // matches.
            const std::string name = presentationTextAt(*plan, "name");
            return name.empty() ? std::string() : getProductName(l10n, name);
        }
    if (order.contains("product_name"))
        return getProductName(l10n, presentationTextAt(order, "product_name"));
    return "";
}

std::string formatRelativeTime(const AppLocalizations& l10n, const std::optional<base::UtcTime>& time,
                               base::UtcTime now) {
    if (!time) return "";
    // The date is handed over as a callable, so it is formatted only if timeAgoText calls for it.
    return timeAgoText(l10n, *time, now, [&time] { return dateText(*time, DateZone::utc); });
}

std::string orderStatusLabel(const AppLocalizations& l10n, const std::string& status) {
    // A status the catalogue has no word for is shown as the backend wrote it
    // rather than as "pending", which it is not.
    const std::string s = lower(status);
    // Both spellings are settled here because the switch below has no case for cancelled.
    if (s == "cancelled" || s == "canceled") return std::string(l10n.statusCancelled());
    // Returns the original text rather than the lowered copy: "Shipped" stays "Shipped". An empty
    // status goes on to the switch.
    if (!s.empty() && s != "pending" && s != "completed" && s != "complete" && s != "refunded") return status;
    switch (orderStatusFromText(status)) {
        case OrderStatus::completed:
            return std::string(l10n.statusCompleted());
        case OrderStatus::refunded:
            return std::string(l10n.statusRefunded());
        case OrderStatus::pending:
            break;
    }
    return std::string(l10n.statusPending());
}

std::string orderStatusIcon(const std::string& status) {
    const std::string s = lower(status);
    if (s == "completed") return "circle-check";
    if (s == "pending") return "clock";
    return "circle-info";
}

// The values are opaque ARGB. With no value, updateRows sets hasStatusColor to false and passes an
// invalid colour.
std::optional<std::uint32_t> orderStatusColor(const std::string& status) {
    const std::string s = lower(status);
    if (s == "completed") return 0xFF4CAF50;
    if (s == "pending") return 0xFFFF9800;
    return std::nullopt;
}

std::string orderStatusText(const base::Json& order) { return presentationTextAt(order, "status"); }

}  // namespace app
