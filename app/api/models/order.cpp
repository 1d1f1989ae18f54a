#include "app/api/models/order.h"

#include "app/api/models/model_reader.h"

namespace app {

namespace {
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
    return j;
}

}  // namespace app
