/*
 * Generates list answers of a chosen length in place of stored data. bulkListAnswer() finds the
 * route's builder in a table, asks for a signed-in user, runs the builder and turns its envelope
 * into body text. The builders work out ids, amounts and statuses from the entry's index, so the
 * same count gives the same ones again, while the times follow the clock. From the user they take
 * just the id and the balance, and they store nothing.
 */
#include "devbackend/bulk_entries.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/json.h"
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// In seconds, as nowSeconds() counts: entry 0 is dated one hour back and entry 23 a full day back.
constexpr std::int64_t kHour = 3600;
// The first few notices stay unread, as in a real inbox.
constexpr int kUnreadNotices = 3;

// Entry i, newest first: an hour older than the one before.
std::string bulkTime(int i) { return isoAt(nowSeconds() - (i + 1) * kHour); }

Reply bulkNotices(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json n = Json::object();
        n["id"] = "bulk-" + std::to_string(i + 1);
        n["title"] = "Notice " + std::to_string(i + 1);
        n["content"] = "Generated notice " + std::to_string(i + 1) +
                       ": the service runs as usual, and this text wraps onto a second line on a phone.";
        n["status"] = "published";
        n["created_at"] = n["updated_at"] = bulkTime(i);
        // Entries 0, 1 and 2 are unread; unread_count below must follow the same limit.
        n["is_read"] = i >= kUnreadNotices;
        list.push_back(std::move(n));
    }
    Json data = Json::object();
    data["notices"] = std::move(list);
    // A short list can hold fewer unread notices than the limit: count 2 gives 2, count 50 gives
    // 3.
    data["unread_count"] = std::min(count, kUnreadNotices);
    return ok(std::move(data), "Notices retrieved");
}

Reply bulkUnread(int count) {
    Json data = Json::object();
    // The same formula as in bulkNotices(), so both routes report the same number for the same
    // count.
    data["unread_count"] = std::min(count, kUnreadNotices);
    return ok(std::move(data), "Unread count retrieved");
}

Reply bulkOrders(int count) {
    // products and prices are read with the same index and must keep the same length and order, so
    // that a plan has one price throughout. statuses has four items and drifts against them: entry
    // 4 is plan-quarterly at 2499 and completed, and the whole pattern repeats after 12 orders.
    static constexpr std::array<const char*, 3> products = {"plan-monthly", "plan-quarterly", "plan-yearly"};
    static constexpr std::array<std::int64_t, 3> prices = {999, 2499, 7999};
    static constexpr std::array<const char*, 4> statuses = {"completed", "pending", "cancelled", "completed"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Order o;
        o.id = "ord_bulk_" + std::to_string(i + 1);
        o.productId = products[static_cast<std::size_t>(i) % products.size()];
        o.price = prices[static_cast<std::size_t>(i) % prices.size()];
        o.status = statuses[static_cast<std::size_t>(i) % statuses.size()];
        o.createdAt = o.updatedAt = bulkTime(i);
        list.push_back(State::orderJson(o));
    }
    Json data = Json::object();
    data["orders"] = std::move(list);
    return ok(std::move(data), "Orders retrieved");
}

Reply bulkTransactions(const User& user, int count) {
    // Each reason is paired with an amount of fitting sign: money in is positive, money out
    // negative.
    static constexpr std::array<std::pair<const char*, std::int64_t>, 4> kinds = {
        {{"commission", 250}, {"purchase", -999}, {"promo_cashback", 120}, {"withdrawal", -50000}}};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const auto& [reason, amount] = kinds[static_cast<std::size_t>(i) % kinds.size()];
        Json t = Json::object();
        t["id"] = "tx_bulk_" + std::to_string(i + 1);
        t["amount"] = amount;
        t["reason"] = reason;
        t["status"] = "completed";
        // Reason and number together: entry 5 is a purchase and gets "purchase:6".
        t["reference"] = std::string(reason) + ":" + std::to_string(i + 1);
        t["created_at"] = bulkTime(i);
        list.push_back(std::move(t));
    }
    Json data = Json::object();
    data["wallet_id"] = "wal_" + user.id;
    // The user's own balance, which is not the sum of the generated amounts.
    data["balance"] = user.balance;
    data["currency"] = "AUD";
    data["transactions"] = std::move(list);
    return ok(std::move(data), "Transactions retrieved");
}

// `count` tickets; the newest holds a conversation of `count` messages.
Reply bulkTickets(const User& user, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Ticket t;
        t.id = 700000 + i;
        t.subject = "Question " + std::to_string(i + 1);
        t.content = "Generated ticket " + std::to_string(i + 1) + ": the connection drops now and then.";
        // Every third ticket is closed: entries 2, 5, 8 and so on.
        t.status = i % 3 == 2 ? "closed" : "open";
        t.createdAt = t.updatedAt = bulkTime(i);
        // Only the first ticket gets the long conversation, so the answer grows linearly: count 50
        // makes 50 + 49 = 99 messages, not 2500.
        const int messages = i == 0 ? count : 1;
        for (int m = 0; m < messages; ++m) {
            Json r = Json::object();
            r["from"] = m % 2 == 0 ? "support" : "user";
            // The index runs backwards here, so messages go from oldest to newest, unlike the
            // lists. With three messages they are 4, 3 and 2 hours old, all before the ticket's
            // own time of one hour ago.
            r["time"] = bulkTime(messages - m);
            r["txt"] = "Message " + std::to_string(m + 1) + " of the conversation, long enough to wrap once.";
            t.responses.push_back(std::move(r));
        }
        list.push_back(State::ticketJson(t, user.id));
    }
    Json data = Json::object();
    data["tickets"] = std::move(list);
    return ok(std::move(data), "Tickets retrieved");
}

Reply bulkDevices(const User& user, int count) {
    static constexpr std::array<const char*, 3> systems = {"Linux", "Android 14", "iOS 18"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Device d;
        d.id = std::to_string(800000 + i);
        d.name = "Device " + std::to_string(i + 1);
        d.serial = "bulk-serial-" + std::to_string(i + 1);
        d.system = systems[static_cast<std::size_t>(i) % systems.size()];
        d.createdAt = d.updatedAt = bulkTime(i);
        list.push_back(State::deviceJson(d, user.id));
    }
    Json data = Json::object();
    data["devices"] = std::move(list);
    // The limit equals the number of devices, so the generated account is exactly full.
    data["device_limit"] = count;
    data["total"] = count;
    return ok(std::move(data), "Devices retrieved");
}

// `count` members on the first level, the deeper levels empty.
Reply bulkDownline(const User& user, const Call& call, int count) {
    auto depthIt = call.json.find("depth");
    // A depth that is missing or not an integer counts as 1, so "3" as text gives one level; an
    // integer such as 0 or 6 is refused below.
    const std::int64_t depth =
        depthIt != call.json.end() && depthIt->is_number_integer() ? depthIt->get<std::int64_t>() : 1;
    if (depth < 1 || depth > 5) return fail(400, "\"depth\" must be 1 to 5", 400);
    Json first = Json::array();
    for (int i = 0; i < count; ++i) {
        Json m = Json::object();
        m["id"] = 900000 + i;
        m["code"] = "K" + std::to_string(900000 + i);
        m["user_id"] = std::to_string(950000 + i);
        m["referrer_id"] = user.id;
        m["count"] = i % 4;
        // Stays within 0 to 4999: entry 135 gets 4995, and entry 136 wraps from 5032 to 32.
        m["commission"] = (i * 37) % 5000;
        m["status"] = "active";
        m["created_at"] = m["updated_at"] = bulkTime(i);
        first.push_back(std::move(m));
    }
    // The braces make the member list the first element of an outer array. Depth 3 then gives
    // [[members], [], []], so the length of "downline" equals "levels".
    Json levels = Json::array({std::move(first)});
    for (std::int64_t level = 2; level <= depth; ++level) levels.push_back(Json::array());
    Json data = Json::object();
    data["levels"] = depth;
    data["downline"] = std::move(levels);
    return ok(std::move(data), "Downline retrieved");
}

Reply bulkCommissions(const User& user, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json r = Json::object();
        r["id"] = 990000 + i;
        // Sent as a number, unlike referrer_id in the downline, so the user id has to be numeric:
        // std::stoll throws when it finds no digits.
        r["aff_id"] = std::stoll(user.id);
        // The same numbering as the member ids in bulkDownline(), so with equal counts each
        // commission points to a listed member.
        r["src_id"] = 900000 + i;
        // Stays within 100 to 999: entry 24 gets 988, and entry 25 wraps to 125.
        r["amount"] = 100 + (i * 37) % 900;
        r["distance"] = 1 + i % 3;
        r["created_at"] = bulkTime(i);
        list.push_back(std::move(r));
    }
    Json data = Json::object();
    data["total"] = count;
    data["commissions"] = std::move(list);
    return ok(std::move(data), "Commission history retrieved");
}

}  // namespace

std::optional<Reply> bulkListAnswer(const std::string& key, Call& call, int count) {
    using Make = Reply (*)(const User&, const Call&, int);
    // One signature lets a single call serve every route; the lambdas capture nothing, so they
    // convert to plain function pointers. The array size is written out and must grow with a new
    // row.
    static constexpr std::array<std::pair<std::string_view, Make>, 8> lists = {{
        {"GET /notices", [](const User&, const Call&, int n) { return bulkNotices(n); }},
        {"GET /notices/unread-count", [](const User&, const Call&, int n) { return bulkUnread(n); }},
        {"GET /order", [](const User&, const Call&, int n) { return bulkOrders(n); }},
        {"POST /wallet", [](const User& u, const Call&, int n) { return bulkTransactions(u, n); }},
        {"GET /ticket", [](const User& u, const Call&, int n) { return bulkTickets(u, n); }},
        {"POST /device", [](const User& u, const Call&, int n) { return bulkDevices(u, n); }},
        {"POST /affiliate", bulkDownline},
        {"POST /commission", [](const User& u, const Call&, int n) { return bulkCommissions(u, n); }},
    }};
    for (const auto& [route, make] : lists) {
        if (route != key) continue;
        // Asked only once the route has matched, so a route without a list gives nullopt whether
        // or not someone is signed in.
        const User* user = call.user();
        if (!user) return unauthorized();
        Reply reply = make(*user, call, count);
        // Sent uncompressed: the server compresses only a bare "application/json", and its
        // encoder would spend seconds on a bulk answer that a benchmark times as App's.
        if (reply.envelope) {
            // The text is made while the envelope still exists; the envelope must then be reset,
            // because a set one takes the place of the body. The HTTP status is left alone, so the
            // 400 of bulkDownline() survives.
            reply.body = base::dumpJson(*reply.envelope);
            reply.envelope.reset();
            reply.contentType = "application/json; charset=utf-8";
        }
        return reply;
    }
    return std::nullopt;
}

}  // namespace devbackend
