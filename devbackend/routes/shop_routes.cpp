// Plans, the order list and the cancel of a pending order (the checkout's
// order, payment and promotion routes are in payment_routes.cpp).
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

Reply products(Call& call) {
    Json list = Json::array();
    const std::string created = isoAt(nowSeconds() - 180 * 86400);
    for (const auto& p : call.state->products()) {
        Json j = Json::object();
        j["id"] = p.id;
        j["name"] = p.name;
        j["price"] = p.price;
        j["original_price"] = p.originalPrice ? Json(*p.originalPrice) : Json(nullptr);
        j["period"] = p.periodDays;
        j["status"] = "active";
        j["created_at"] = created;
        j["updated_at"] = created;
        list.push_back(std::move(j));
    }
    Json data = Json::object();
    data["total"] = static_cast<std::int64_t>(list.size());
    data["products"] = std::move(list);
    return ok(std::move(data), "Products retrieved");
}

Reply orders(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json list = Json::array();
    for (const auto& o : user->orders) list.push_back(State::orderJson(o));
    Json data = Json::object();
    data["orders"] = std::move(list);
    return ok(std::move(data), "Orders retrieved");
}

// Only a pending order can be cancelled (a paid or completed one never); it
// stays in the list as "cancelled".
Reply deleteOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.params["id"]);
    if (!o || o->status != "pending") return fail(404, "Order not found or not pending", 404);
    o->status = "cancelled";
    o->updatedAt = isoNow();
    return ok(nullptr, "Order cancelled");
}

}  // namespace

void addShopRoutes(Router& router) {
    router.add("POST", "/public/product", products);
    router.add("GET", "/order", orders);
    router.add("DELETE", "/order/{id}", deleteOrder);
}

}  // namespace devbackend
