#pragma once
// One order of the signed-in user.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

struct Order {
    std::string id;
    std::string productId;
    std::int64_t amount = 1;  // plan periods bought
    std::string status = "pending";
    std::vector<std::string> paymentMethods;  // in the order they are offered
    // The card processor's publishable key without its vendor prefix, Base64.
    std::optional<std::string> pk;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    // The unit price the backend says the order was made at (cents), when it says so.
    std::optional<std::int64_t> price;

    // Two orders are the same order when their ids are equal.
    bool operator==(const Order& other) const { return id == other.id; }
};

// "amount" must be an integer when present; any other type fails.
Order orderFromJson(const base::Json& json);
base::Json orderToJson(const Order& order);
// None for an empty map, a non-object, or a map that does not read as an order.
std::optional<Order> tryParseOrder(const base::Json& json);
// "Order(id: .., productId: .., amount: .., status: ..)", for logs.
std::string orderText(const Order& order);

// How an order's status is shown.
enum class OrderStatus { pending, completed, refunded };
// Lower-cased: "completed" and "complete" are completed, "refunded" refunded,
// anything else pending.
OrderStatus orderStatusFromText(const std::string& text);

}  // namespace app
