// Plans, orders, payments and promotion codes.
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

Reply createOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string productId = call.text("product_id");
    if (!call.state->product(productId)) return fail(404, "Product not found", 404);
    auto amount = call.json.find("amount");
    if (amount == call.json.end() || !amount->is_number_integer() || amount->get<std::int64_t>() < 1)
        return fail(400, "\"amount\" must be a positive integer", 400);
    Order o;
    o.id = "ord_" + std::to_string(call.state->nextNumber());
    o.productId = productId;
    o.amount = amount->get<std::int64_t>();
    o.price = call.state->product(productId)->price;
    o.createdAt = o.updatedAt = isoNow();
    user->orders.push_back(o);
    return ok(State::orderJson(o), "Order created");
}

// Only a pending order can be cancelled; it stays in the list as "cancelled".
Reply deleteOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.params["id"]);
    if (!o || o->status != "pending") return fail(404, "Order not found or not pending", 404);
    o->status = "cancelled";
    o->updatedAt = isoNow();
    return ok(nullptr, "Order cancelled");
}

Reply confirmOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.params["id"]);
    if (!o) return fail(404, "Order not found", 404);
    return ok(State::orderJson(*o), o->status == "completed" ? "Order paid" : "Order pending");
}

std::int64_t orderTotal(const State& state, const Order& o) {
    const Product* p = state.product(o.productId);
    return p ? p->price * o.amount : 0;
}

Reply createPayment(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.text("id"));
    if (!o) return fail(404, "Order not found", 404);
    if (o->status == "completed") return fail(409, "Order already paid", 409);
    if (o->status != "pending") return fail(409, "Order is " + o->status, 409);
    const std::string method = call.text("method");
    if (method != "card" && method != "wallet") return fail(400, "Unknown payment method", 400);
    if (method == "card" && call.text("token").empty()) return fail(400, "A card token is required", 400);
    std::int64_t total = orderTotal(*call.state, *o);
    const std::string promo = call.text("promo_code");
    if (promo == "WELCOME10") total = total * 9 / 10;
    else if (!promo.empty()) return fail(404, "Invalid promo code", 404);
    if (method == "wallet" && user->balance < total) return fail(402, "Insufficient wallet balance", 402);

    const std::int64_t id = call.state->nextNumber();
    Json p = Json::object();
    p["id"] = id;
    p["order_id"] = o->id;
    p["method"] = method;
    p["amount"] = total;
    p["currency"] = "USD";
    p["status"] = "pending";
    p["created_at"] = isoNow();
    user->payments[id] = p;
    return ok(std::move(p), "Payment created");
}

Reply confirmPayment(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    std::int64_t id = 0;
    try {
        id = std::stoll(call.params["id"]);
    } catch (const std::exception&) {
        return fail(400, "Payment id must be a number", 400);
    }
    auto it = user->payments.find(id);
    if (it == user->payments.end()) return fail(404, "Payment not found", 404);
    Json& p = it->second;
    if (p["status"] != "succeeded") {
        Order* o = call.state->order(*user, p["order_id"].get<std::string>());
        if (!o) return fail(404, "Order not found", 404);
        if (p["method"] == "wallet") user->balance -= p["amount"].get<std::int64_t>();
        p["status"] = "succeeded";
        o->status = "completed";
        o->updatedAt = isoNow();
        if (const Product* product = call.state->product(o->productId))
            State::extendMembership(*user, product->periodDays * static_cast<double>(o->amount));
    }
    return ok(p, "Payment confirmed");
}

Reply promo(Call& call) {
    if (!call.user()) return unauthorized();
    const std::string code = call.text("code");
    if (code != "WELCOME10") return fail(404, "Invalid promo code", 404);
    Json data = Json::object();
    data["code"] = code;
    data["discount_percent"] = 10;
    data["valid"] = true;
    return ok(std::move(data), "Promo code applied");
}

}  // namespace

void addShopRoutes(Router& router) {
    router.add("POST", "/public/product", products);
    router.add("GET", "/order", orders);
    router.add("POST", "/order", createOrder);
    router.add("DELETE", "/order/{id}", deleteOrder);
    router.add("PUT", "/confirm/order/{id}", confirmOrder);
    router.add("POST", "/payment", createPayment);
    router.add("PUT", "/confirm/payment/{id}", confirmPayment);
    router.add("POST", "/promo", promo);
}

}  // namespace devbackend
