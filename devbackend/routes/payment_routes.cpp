// The checkout's routes: creating an order with its payment methods and card
// key, paying it, the payment checks, the order's confirmation (which activates
// the plan) and the promotion-code check.
#include <algorithm>
#include <cmath>

#include "base/base64.h"
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// Takes an order from creation through payment to the activated plan, and checks promotion codes.
// Orders and payments are kept on the user; methods, promotion codes, card tokens and lined-up
// check results come from the shared CheckoutBook. An order moves from "pending" to "paid" in
// settle, reached from createPayment or from a later confirmPayment, and then to "completed" in
// confirmOrder. Order replies are built here, with the methods offered to that order and the card
// key without its prefix, in Base64.
Json offeredOrderJson(const Order& o, const CheckoutBook& book) {
    Json j = State::orderJson(o);
    auto offered = book.offeredMethods.find(o.id);
    j["payment_methods"] = offered != book.offeredMethods.end() ? offered->second : book.paymentMethods;
    const std::string prefix = settings::kCardKeyPrefix;
    if (book.publishableKey.empty()) {
        j.erase("pk");
    } else {
        const std::string& key = book.publishableKey;
        j["pk"] = base::base64Encode(key.starts_with(prefix) ? key.substr(prefix.size()) : key);
    }
    return j;
}

Reply createOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string productId = call.text("product_id");
    if (!call.state->product(productId)) return fail(404, "Product not found", 404);
    auto amount = call.json.find("amount");
    // Fractions and numeric text are refused along with zero and negatives, so orderTotal and the
    // plan's length can multiply by the amount as it is.
    if (amount == call.json.end() || !amount->is_number_integer() || amount->get<std::int64_t>() < 1)
        return fail(400, "\"amount\" must be a positive integer", 400);
    Order o;
    o.id = "ord_" + std::to_string(call.state->nextNumber());
    o.productId = productId;
    o.amount = amount->get<std::int64_t>();
    o.createdAt = o.updatedAt = isoNow();
    user->orders.push_back(o);
    CheckoutBook& book = call.state->checkout;
    // Copies the methods as they are now; a later change to book.paymentMethods doesn't alter what
    // this order accepts.
    book.offeredMethods[o.id] = book.paymentMethods;
    return ok(offeredOrderJson(o, book), "Order created");
}

std::int64_t orderTotal(const State& state, const Order& o) {
    const Product* p = state.product(o.productId);
    return p ? p->price * o.amount : 0;
}

// The payment is in: the order is paid and a cashback promotion credits the wallet.
void settle(User& user, Json& payment, State& state) {
    // The payment is marked even if the order is gone or already paid. The return below then keeps
    // a second payment for the same order from crediting the cashback again.
    payment["status"] = "succeeded";
    Order* o = state.order(user, payment["order_id"].get<std::string>());
    if (!o || o->status != "pending") return;
    o->status = "paid";
    o->updatedAt = isoNow();
    const int discount = payment.value("promo_discount", 0);
    // The discount is a percentage of the full order total. With a price of 1990, an amount of 1
    // and a discount of 15, 298.5 is rounded to 299. A discount of 100 is left out, since
    // createPayment already set that total to 0.
    if (discount >= 1 && discount <= 99)
        State::moveBalance(user, std::llround(static_cast<double>(orderTotal(state, *o)) * discount / 100.0),
                           "promo_cashback", "order:" + o->id + ",product:" + o->productId);
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

Reply createPayment(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.text("id"));
    if (!o) return fail(404, "Order not found", 404);
    if (o->status != "pending") return fail(409, "Order already paid", 409);
    CheckoutBook& book = call.state->checkout;
    const std::string method = call.text("method");
    // count() is asked first because operator[] would insert an empty list for an unknown order,
    // and no method would then be accepted.
    const auto& offered = book.offeredMethods.count(o->id) ? book.offeredMethods[o->id] : book.paymentMethods;
    if (std::find(offered.begin(), offered.end(), method) == offered.end())
        return fail(422, "validation error: method must be one of " + joined(offered), 422);

    std::optional<int> discount;
    const std::string promo = call.text("promo_code");
    if (!promo.empty()) {
        auto code = book.promoCodes.find(promo);
        if (code == book.promoCodes.end()) return fail(404, "Invalid promo code", 404);
        if (method == "balance") return fail(400, "Promo codes cannot be used with the balance", 400);
        discount = code->second;
    }
    // A partial discount doesn't lower the payment: an order of 3980 with 15 percent is still
    // charged 3980, and settle returns 597 to the wallet. Only 100 percent makes the total 0, and
    // that payment settles at once whatever the offered method.
    const bool free = discount == 100;
    const std::int64_t total = free ? 0 : orderTotal(*call.state, *o);

    const std::int64_t id = call.state->nextNumber();
    Json p = Json::object();
    p["id"] = id;
    p["order_id"] = o->id;
    p["method"] = method;
    p["amount"] = total;
    p["currency"] = "AUD";
    p["status"] = "pending";
    if (discount) p["promo_discount"] = *discount;
    p["created_at"] = isoNow();

    if (free) {
        settle(*user, p, *call.state);
    } else if (method == "balance") {
        // Checked before the debit. Returning here leaves the balance, the order and the user's
        // payments unchanged.
        if (user->balance < total) return fail(402, "Insufficient balance", 402);
        State::moveBalance(*user, -total, "purchase", "order:" + o->id + ",product:" + o->productId);
        settle(*user, p, *call.state);
    } else if (method == "card") {
        const std::string token = call.text("token");
        if (token.empty()) return fail(400, "A card token is required", 400);
        // erase() both checks and uses up the token, so a token pays once.
        if (!book.cardTokens.erase(token)) return fail(400, "Invalid card token", 400);
        settle(*user, p, *call.state);
    } else if (method == "wechat_pay") {
        p["redirect_url"] = "weixin://wxpay/bizpayurl?pr=" + randomHex(8);
    } else {
        p["redirect_url"] = "https://pay.dev.kestrune.test/" + method + "/" + std::to_string(id);
    }
    // Stored after the branches, so the copy kept for confirmPayment includes the settled status
    // or the redirect URL.
    user->payments[id] = p;
    return ok(std::move(p), "Payment created");
}

Reply confirmPayment(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    std::int64_t id = 0;
    try {
        std::size_t used = 0;
        id = std::stoll(call.params["id"], &used);
        // std::stoll stops at the first non-digit, so "12abc" would pass as 12 without this
        // comparison. A number too large throws and gets the same 400.
        if (used != call.params["id"].size()) throw std::invalid_argument("id");
    } catch (const std::exception&) {
        return fail(400, "Payment id must be a number", 400);
    }
    auto it = user->payments.find(id);
    if (it == user->payments.end()) return fail(404, "Payment not found", 404);
    Json& p = it->second;
    if (p["status"] == "pending") {
        auto& lined = call.state->checkout.checkStatuses;
        std::string next = "succeeded";
        // Each check of a pending payment takes one lined-up status; with none left it succeeds.
        // Given "pending" then "failed", the first check changes nothing and the second ends the
        // payment, after which checks no longer touch the queue.
        if (!lined.empty()) {
            next = lined.front();
            lined.pop_front();
        }
        if (next == "succeeded")
            settle(*user, p, *call.state);
        else
            p["status"] = next;
    }
    return ok(p, "Payment status");
}

// Activates the plan of a paid order, once; a completed order answers as it is.
Reply confirmOrder(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Order* o = call.state->order(*user, call.params["id"]);
    if (!o) return fail(404, "Order not found", 404);
    if (o->status == "pending") return fail(409, "Order not paid yet", 409);
    // Moving to "completed" is what keeps a repeated confirmation from extending the membership
    // twice. A 30-day product with an amount of 3 adds 90 days. If the product no longer exists,
    // the order completes without an extension.
    if (o->status == "paid") {
        if (const Product* product = call.state->product(o->productId))
            State::extendMembership(*user, product->periodDays * static_cast<double>(o->amount));
        o->status = "completed";
        o->updatedAt = isoNow();
    }
    return ok(offeredOrderJson(*o, call.state->checkout), "Order confirmed");
}

// Looks the code up without using it up; createPayment looks it up again when the order is paid.
Reply promo(Call& call) {
    if (!call.user()) return unauthorized();
    const std::string code = call.text("code");
    const auto& codes = call.state->checkout.promoCodes;
    auto it = codes.find(code);
    if (it == codes.end()) return fail(404, "Invalid promo code", 404);
    Json data = Json::object();
    data["code"] = code;
    data["discount"] = it->second;
    return ok(std::move(data), "Promo code valid");
}

}  // namespace

void addPaymentRoutes(Router& router) {
    router.add("POST", "/order", createOrder);
    router.add("PUT", "/confirm/order/{id}", confirmOrder);
    router.add("POST", "/payment", createPayment);
    router.add("PUT", "/confirm/payment/{id}", confirmPayment);
    router.add("POST", "/promo", promo);
}

}  // namespace devbackend
