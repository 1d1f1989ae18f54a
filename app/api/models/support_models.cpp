/*
 * Reads notices, support tickets, legal documents and app ratings from backend JSON, and writes
 * all but notices back. A ticket's conversation passes through three stages: readResponses settles
 * the shape of the raw value, readReadableResponses walks the items, and TicketResponse::fromJson
 * reads one message. Errors in a message are absorbed on that path, while errors in the ticket's
 * own fields reach the caller.
 */
#include "app/api/models/support_models.h"

#include "app/api/models/model_reader.h"

namespace app {

Notice Notice::fromJson(const base::Json& json) {
    ModelReader r(json);
    Notice n;
    n.id = r.textForm("id");
    n.title = r.textForm("title");
    n.content = r.textForm("content");
    n.status = r.textForm("status", "published");
    n.createdAt = r.tryDate("created_at").value_or(DateTime::epoch());
    n.updatedAt = r.tryDate("updated_at");
    const base::Json* read = r.find("is_read");
    // The type is tested before get<bool>, which throws on other types. The number 1 and the text
    // "true" therefore count as unread.
    n.isRead = read && read->is_boolean() && read->get<bool>();
    return n;
}

// The change is made on a copy, so the notice passed in keeps its own flag.
Notice copyNoticeAsRead(const Notice& notice) {
    Notice copy = notice;
    copy.isRead = true;
    return copy;
}

TicketResponse TicketResponse::fromJson(const base::Json& json) {
    ModelReader r(json);
    TicketResponse t;
    t.from = r.text("from", "user");
    // A bad time costs the message its time, not its text. "2024-05-01T10:00:00.1234567Z" has
    // seven fraction digits and is read as .123456.
    t.time = parseTicketTime(r.textForm("time"));
    t.txt = r.text("txt");
    return t;
}

base::Json TicketResponse::toJson() const {
    base::Json j = base::Json::object();
    j["from"] = from;
    j["time"] = time ? base::Json(time->toIso8601()) : base::Json(nullptr);
    j["txt"] = txt;
    return j;
}

namespace {
// One unreadable message never costs the ticket or the rest of its conversation.
std::vector<TicketResponse> readReadableResponses(const base::Json& array) {
    std::vector<TicketResponse> out;
    for (const auto& item : array) {
        if (!item.is_object()) continue;
        try {
            // The message is fully read before it is appended, so a throw leaves the list as it
            // was: of three messages with an unreadable second, the first and third remain, in
            // order.
            out.push_back(TicketResponse::fromJson(item));
        } catch (const std::exception&) {
        }
    }
    return out;
}

// The conversation may come as an array or as a text holding one. The text [{"txt":"hi"}] gives
// one message from "user", while the text "oops" gives an empty list, as does a missing value. An
// empty text, a number or an object gives none.
std::optional<std::vector<TicketResponse>> readResponses(const base::Json* value) {
    if (!value) return std::vector<TicketResponse>{};
    if (value->is_array()) return readReadableResponses(*value);
    if (value->is_string() && !value->get<std::string>().empty()) {
        auto decoded = base::parseJson(value->get<std::string>());
        if (!decoded.ok() || !decoded->is_array()) return std::vector<TicketResponse>{};
        return readReadableResponses(*decoded);
    }
    return std::nullopt;
}
}  // namespace

SupportTicket SupportTicket::fromJson(const base::Json& json) {
    ModelReader r(json);
    SupportTicket t;
    t.id = r.integer("id");
    t.userId = r.textForm("user_id");
    t.subject = r.text("subject");
    t.content = r.text("content");
    t.status = r.text("status", "open");
    t.responses = readResponses(r.find("responses"));
    t.createdAt = r.utcTime("created_at");
    t.updatedAt = r.utcTime("updated_at");
    return t;
}

base::Json SupportTicket::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["user_id"] = userId;
    j["subject"] = subject;
    j["content"] = content;
    j["status"] = status;
    base::Json list = base::Json::array();
    // None and an empty conversation are both written as [], so the difference between them is
    // lost once the ticket is written and read again.
    if (responses)
        for (const auto& response : *responses) list.push_back(response.toJson());
    j["responses"] = std::move(list);
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

LegalDocument LegalDocument::fromJson(const base::Json& json) {
    ModelReader r(json);
    LegalDocument d;
    if (const base::Json* id = r.find("id")) d.id = *id;
    d.hash = r.text("hash");
    d.userAgreement = r.text("user_agreement");
    d.privacyPolicy = r.text("privacy_policy");
    d.createdAt = r.utcTime("created_at");
    d.updatedAt = r.utcTime("updated_at");
    return d;
}

base::Json LegalDocument::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id ? *id : base::Json(nullptr);
    j["hash"] = hash;
    j["user_agreement"] = userAgreement;
    j["privacy_policy"] = privacyPolicy;
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

AppRating AppRating::fromJson(const base::Json& json) {
    ModelReader r(json);
    AppRating a;
    a.stars = r.optionalTruncated("stars");
    // Read as written instead of through utcTime: "2024-05-01T10:00:00" stays a local wall time
    // and is written back without "Z". A malformed text leaves the rating without that time.
    if (auto text = r.optionalText("created_at")) a.createdAt = tryParseDate(*text);
    if (auto text = r.optionalText("updated_at")) a.updatedAt = tryParseDate(*text);
    return a;
}

base::Json AppRating::toJson() const {
    base::Json j = base::Json::object();
    putIfSet(j, "stars", stars);
    putIfSet(j, "created_at", createdAt);
    putIfSet(j, "updated_at", updatedAt);
    return j;
}

}  // namespace app
