/*
 * Reads one order from backend JSON, writes it back, and gives its log line and display status.
 * orderFromJson reads through a ModelReader and lets errors through; tryParseOrder wraps it and
 * turns them into none. The status text is stored as it came and is mapped to an OrderStatus by a
 * separate call.
 */
#include "app/api/models/order.h"

#include <cctype>

#include "app/api/models/model_reader.h"

namespace app {

namespace {
// An empty or malformed text gives none instead of failing the order. The result is a UTC instant,
// so "2024-05-01T10:00:00+02:00" is written back as "2024-05-01T08:00:00.000Z".
std::optional<DateTime> orderTime(const ModelReader& r, const char* key) {
    auto parsed = parseUtcTime(r.textForm(key));
    if (!parsed) return std::nullopt;
    return DateTime{*parsed, true};
}
}  // namespace

Order orderFromJson(const base::Json& json) {
    ModelReader r(json);
    Order o;
    o.id = r.textForm("id");
    o.productId = r.textForm("product_id");
    o.amount = r.integer("amount", 1);
    o.status = r.textForm("status", "pending");
    o.paymentMethods = r.textFormList("payment_methods");
    o.pk = r.optionalTextForm("pk");
    o.createdAt = orderTime(r, "created_at");
    o.updatedAt = orderTime(r, "updated_at");
    o.price = r.optionalTruncated("price");
    return o;
}

base::Json orderToJson(const Order& order) {
    base::Json j = base::Json::object();
    j["id"] = order.id;
    j["product_id"] = order.productId;
    j["amount"] = order.amount;
    j["status"] = order.status;
    j["payment_methods"] = order.paymentMethods;
    putIfSet(j, "pk", order.pk);
    putIfSet(j, "created_at", order.createdAt);
    putIfSet(j, "updated_at", order.updatedAt);
    putIfSet(j, "price", order.price);
    return j;
}

// After the shape check, an exception from orderFromJson, such as for an "amount" of the wrong
// type, also becomes none.
std::optional<Order> tryParseOrder(const base::Json& json) {
    if (!json.is_object() || json.empty()) return std::nullopt;
    try {
        return orderFromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string orderText(const Order& order) {
    return "Order(id: " + order.id + ", productId: " + order.productId +
           ", amount: " + std::to_string(order.amount) + ", status: " + order.status + ")";
}

OrderStatus orderStatusFromText(const std::string& text) {
    std::string lower = text;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "completed" || lower == "complete") return OrderStatus::completed;
    if (lower == "refunded") return OrderStatus::refunded;
    return OrderStatus::pending;
}

}  // namespace app
