// Notices, support tickets, legal documents and the app rating.
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// Counts against the user's own set of read ids, so the shared notices carry no mark of any one
// user. With three notices and one of their ids in the set, the result is 2.
std::int64_t unreadCount(State& state, const User& user) {
    std::int64_t n = 0;
    for (const auto& notice : state.notices())
        if (!user.readNotices.count(notice["id"].get<std::string>())) ++n;
    return n;
}

// Like the other handlers here it runs under the state lock that the server takes before calling
// it, so the user pointer stays valid to the end of the call. It must not be kept beyond that.
Reply notices(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json list = Json::array();
    // Taken by value: `is_read` belongs to this caller, and writing it through a reference would
    // change the notice that all users share.
    for (Json notice : call.state->notices()) {
        notice["is_read"] = user->readNotices.count(notice["id"].get<std::string>()) > 0;
        list.push_back(std::move(notice));
    }
    Json data = Json::object();
    data["notices"] = std::move(list);
    data["unread_count"] = unreadCount(*call.state, *user);
    return ok(std::move(data), "Notices retrieved");
}

Reply unread(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json data = Json::object();
    data["unread_count"] = unreadCount(*call.state, *user);
    return ok(std::move(data), "Unread count retrieved");
}

Reply markRead(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string id = call.params["id"];
    for (const auto& notice : call.state->notices()) {
        if (notice["id"] != id) continue;
        // Reached only for an id that a notice has, so an unknown id is never stored. Marking the
        // same notice twice gives the same answer.
        user->readNotices.insert(id);
        Json data = Json::object();
        data["id"] = id;
        data["is_read"] = true;
        return ok(std::move(data), "Notice marked as read");
    }
    return fail(404, "Notice not found", 404);
}

Reply markAllRead(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    // Counted before the loop fills the set: with three notices and one already read, `updated` is
    // 2. Counted afterwards it would be 0 each time.
    const std::int64_t before = unreadCount(*call.state, *user);
    for (const auto& notice : call.state->notices())
        user->readNotices.insert(notice["id"].get<std::string>());
    Json data = Json::object();
    data["updated"] = before;
    data["unread_count"] = 0;
    return ok(std::move(data), "All notices marked as read");
}

Json response(const char* from, std::string text) {
    Json r = Json::object();
    r["from"] = from;
    r["time"] = isoNow();
    r["txt"] = std::move(text);
    return r;
}

Reply tickets(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json list = Json::array();
    for (const auto& t : user->tickets) list.push_back(State::ticketJson(t, user->id));
    Json data = Json::object();
    data["tickets"] = std::move(list);
    return ok(std::move(data), "Tickets retrieved");
}

Reply openTicket(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Ticket t;
    t.subject = call.text("subject");
    t.content = call.text("content");
    // Checked before a number is drawn, so a refused ticket uses none up.
    if (t.subject.empty() || t.content.empty()) return fail(400, "Subject and content are required", 400);
    t.id = call.state->nextNumber();
    t.createdAt = t.updatedAt = isoNow();
    t.responses.push_back(response("support", "Thanks for writing. We will answer within one day."));
    // Copied, not moved, because the answer below is still built from `t`.
    user->tickets.push_back(t);
    return ok(State::ticketJson(t, user->id), "Ticket created");
}

Reply replyTicket(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string text = call.text("response");
    if (text.empty()) return fail(400, "\"response\" is required", 400);
    for (auto& t : user->tickets) {
        // Compared as text, so an id that is no number simply matches nothing: ticket 7 is found
        // by "7" but not by "07".
        if (std::to_string(t.id) != call.params["id"]) continue;
        if (t.status == "closed") return fail(409, "Ticket is closed", 409);
        t.responses.push_back(response("user", text));
        t.updatedAt = isoNow();
        return ok(State::ticketJson(t, user->id), "Reply added");
    }
    return fail(404, "Ticket not found", 404);
}

Reply legal(Call&) {
    Json doc = Json::object();
    doc["id"] = 1;
    doc["hash"] = "dev-legal-1";
    doc["user_agreement"] =
        "Kestrune development terms. This service is a development stand-in; nothing here is binding.";
    doc["privacy_policy"] =
        "Kestrune development privacy notice. The development backend keeps data in memory only.";
    // Both times are counted back from the moment of the call, so they move forward with later
    // requests while id and hash stay the same.
    doc["created_at"] = isoAt(nowSeconds() - 365 * 86400);
    doc["updated_at"] = isoAt(nowSeconds() - 30 * 86400);
    Json data = Json::object();
    data["legal"] = std::move(doc);
    return ok(std::move(data), "Legal documents retrieved");
}

// An empty object means no rating yet. Just one time is kept, so after a second rating both fields
// show the newer one.
Json ratingJson(const User& user) {
    Json j = Json::object();
    if (user.stars) {
        j["stars"] = *user.stars;
        j["created_at"] = user.ratedAt;
        j["updated_at"] = user.ratedAt;
    }
    return j;
}

Reply rating(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    return ok(ratingJson(*user), "Rating retrieved");
}

Reply rate(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    auto stars = call.json.find("stars");
    // The order matters: the type is tested before the comparisons, and the range before the
    // conversion to int. 1 and 5 pass; 0, 6, 4.5 and "4" get the 400.
    if (stars == call.json.end() || !stars->is_number_integer() || *stars < 1 || *stars > 5)
        return fail(400, "\"stars\" must be an integer from 1 to 5", 400);
    user->stars = stars->get<int>();
    user->ratedAt = isoNow();
    return ok(ratingJson(*user), "Thanks for rating");
}

}  // namespace

void addSupportRoutes(Router& router) {
    router.add("GET", "/notices", notices);
    router.add("GET", "/notices/unread-count", unread);
    router.add("POST", "/notices/read-all", markAllRead);
    router.add("POST", "/notices/{id}/read", markRead);
    router.add("GET", "/ticket", tickets);
    router.add("POST", "/ticket", openTicket);
    router.add("PUT", "/ticket/{id}", replyTicket);
    router.add("GET", "/public/legal", legal);
    router.add("GET", "/review", rating);
    router.add("POST", "/review", rate);
}

}  // namespace devbackend
