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
    n.isRead = read && read->is_boolean() && read->get<bool>();
    return n;
}

Notice copyNoticeAsRead(const Notice& notice) {
    Notice copy = notice;
    copy.isRead = true;
    return copy;
}

TicketResponse TicketResponse::fromJson(const base::Json& json) {
    ModelReader r(json);
    TicketResponse t;
    t.from = r.text("from", "user");
    t.time = parseTicketTime(r.textForm("time"));
    t.txt = r.text("txt");
    return t;
}

base::Json TicketResponse::toJson() const {
    base::Json j = base::Json::object();
    j["from"] = from;
    j["time"] = time.toIso8601();
    j["txt"] = txt;
    return j;
}

namespace {
// A conversation that cannot be read is shown as none yet, never as a failed ticket.
std::vector<TicketResponse> readResponsesOrEmpty(const base::Json& array) {
    try {
        return readRecords(array, &TicketResponse::fromJson, "responses");
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::vector<TicketResponse>> readResponses(const base::Json* value) {
    if (!value) return std::vector<TicketResponse>{};
    if (value->is_array()) return readResponsesOrEmpty(*value);
    if (value->is_string() && !value->get<std::string>().empty()) {
        auto decoded = base::parseJson(value->get<std::string>());
        if (!decoded.ok() || !decoded->is_array()) return std::vector<TicketResponse>{};
        return readResponsesOrEmpty(*decoded);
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
