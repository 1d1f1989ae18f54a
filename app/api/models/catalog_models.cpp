/*
 * Reads servers, plans and wallet data from backend JSON, and writes servers and plans back. The
 * fromJson methods pull fields through a ModelReader, so absent fields take defaults and wrong
 * types throw. The wallet records first require their key fields, because a default balance of 0
 * would look like a real one. Product lists fail on one bad entry, while wallet transactions drop
 * the bad entry and keep the rest.
 */
#include "app/api/models/catalog_models.h"

#include "app/api/models/model_reader.h"

namespace app {

Server Server::fromJson(const base::Json& json) {
    ModelReader r(json);
    Server s;
    s.id = r.integer("id");
    s.zone = r.text("zone");
    s.addr = r.text("addr");
    s.city = r.text("city");
    s.country = r.text("country");
    s.status = r.text("status", "active");
    s.premium = r.boolean("premium");
    s.createdAt = r.utcTime("created_at");
    s.updatedAt = r.utcTime("updated_at");
    return s;
}

base::Json Server::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["zone"] = zone;
    j["addr"] = addr;
    j["city"] = city;
    j["country"] = country;
    j["status"] = status;
    j["premium"] = premium;
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

Product Product::fromJson(const base::Json& json) {
    ModelReader r(json);
    Product p;
    p.id = r.textForm("id");
    p.name = r.text("name");
    p.price = r.integer("price");
    // A fraction is accepted and dropped here, so 1999.5 gives 1999, and an absent value stays
    // distinct from a price of 0.
    p.originalPrice = r.optionalTruncated("original_price");
    p.period = r.real("period");
    p.status = r.text("status", "active");
    p.createdAt = r.utcTime("created_at");
    p.updatedAt = r.utcTime("updated_at");
    return p;
}

base::Json Product::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["name"] = name;
    j["price"] = price;
    // The key is written even when there is no original price; the reader treats null like a
    // missing key, so it reads back as none.
    j["original_price"] = originalPrice ? base::Json(*originalPrice) : base::Json(nullptr);
    j["period"] = period;
    j["status"] = status;
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

ProductList ProductList::fromJson(const base::Json& json) {
    ProductList list;
    if (json.is_array()) {
        list.products = readRecords(json, &Product::fromJson, "products");
    } else if (json.is_object()) {
        ModelReader r(json);
        // A null "products" counts as absent and falls back to "data", but an empty "products"
        // array is present and wins. With neither key the list is empty.
        const char* key = r.has("products") ? "products" : "data";
        list.products = r.records(key, &Product::fromJson);
        r.optionalInteger("total");  // checked, not kept
    }
    return list;
}

WalletInfo WalletInfo::fromJson(const base::Json& json) {
    ModelReader r(json);
    // Present and not null is enough: a balance of 0 passes.
    r.require({"id", "balance", "currency", "status"});
    WalletInfo w;
    w.id = r.text("id");
    w.balance = r.integer("balance");
    // "clearing_balance" wins whenever it is present, even at 0; "held_balance" is read only
    // without it.
    w.heldBalance = r.has("clearing_balance") ? r.integer("clearing_balance") : r.integer("held_balance");
    // Balance must be read first, as it is the fallback: a balance of 500 with no available amount
    // gives 500 available.
    w.availableBalance = r.integer("available_balance", w.balance);
    // An unreadable date leaves the field unset instead of failing the wallet, though a value that
    // is not a text still throws.
    if (auto text = r.optionalText("next_available_at")) w.nextAvailableAt = tryParseDate(*text);
    w.currency = r.text("currency");
    w.status = r.text("status");
    return w;
}

WalletTransactions WalletTransactions::fromJson(const base::Json& json) {
    ModelReader r(json);
    r.require({"wallet_id", "balance", "currency"});
    WalletTransactions t;
    t.walletId = r.text("wallet_id");
    t.balance = r.integer("balance");
    t.currency = r.text("currency");
    // Items are copied unread, so only those that are not objects are left out and logged: two
    // objects and a number give two transactions.
    t.transactions = readReadableRecords(
        r.array("transactions"), [](const base::Json& item) { return item; }, "transactions");
    return t;
}

}  // namespace app
