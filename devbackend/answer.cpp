/*
 * Builds the replies of route handlers and the scripted answers that can be set for a route. ok()
 * and fail() put an envelope into a Reply, while rawReply() leaves it unset so that the body
 * counts as it is. An Answer comes from one of the factories or from fromJson(), and reply() turns
 * the Envelope and Body kinds into a Reply. toJson() and fromJson() share one table of kind names,
 * so both directions use the same words.
 */
#include "devbackend/answer.h"

namespace devbackend {

Json envelopeOf(int code, std::string_view message, Json data) {
    Json out = Json::object();
    out["code"] = code;
    out["message"] = std::string(message);
    out["data"] = std::move(data);
    return out;
}

Reply ok(Json data, std::string_view message) {
    Reply r;
    r.envelope = envelopeOf(0, message, std::move(data));
    return r;
}

Reply fail(int code, std::string_view message, int httpStatus) {
    Reply r;
    r.httpStatus = httpStatus;
    // nullptr becomes a JSON null, so a failure still carries a "data" key.
    r.envelope = envelopeOf(code, message, nullptr);
    return r;
}

Reply rawReply(int httpStatus, std::string body, std::string contentType) {
    Reply r;
    r.httpStatus = httpStatus;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

Answer Answer::envelope(int code, std::string message, Json data) {
    Answer a;
    a.kind = Kind::Envelope;
    a.code = code;
    a.message = std::move(message);
    a.data = std::move(data);
    return a;
}

Answer Answer::html(std::string body, int httpStatus) {
    return text(std::move(body), httpStatus, "text/html; charset=utf-8");
}

Answer Answer::text(std::string body, int httpStatus, std::string contentType) {
    Answer a;
    a.kind = Kind::Body;
    a.body = std::move(body);
    a.httpStatus = httpStatus;
    a.contentType = std::move(contentType);
    return a;
}

// The defaults of Answer already mean Pass, with no status of its own and no delay.
Answer Answer::pass() { return Answer{}; }

Answer Answer::drop() {
    Answer a;
    a.kind = Kind::Drop;
    return a;
}

Answer Answer::hang() {
    Answer a;
    a.kind = Kind::Hang;
    return a;
}

Reply Answer::reply() const {
    Reply r;
    // Zero stands for "not set" and becomes 200, as does a negative status.
    r.httpStatus = httpStatus > 0 ? httpStatus : 200;
    if (kind == Kind::Envelope) {
        r.envelope = envelopeOf(code, message, data);
    } else {
        r.body = body;
        r.contentType = contentType.empty() ? "text/plain; charset=utf-8" : contentType;
    }
    r.headers = headers;
    return r;
}

namespace {
// A kind without a row here would be written with no "kind" at all, and fromJson() would then read
// it back as an envelope.
constexpr std::pair<Answer::Kind, const char*> kKindNames[] = {
    {Answer::Kind::Envelope, "envelope"}, {Answer::Kind::Body, "body"}, {Answer::Kind::Pass, "pass"},
    {Answer::Kind::Drop, "drop"},         {Answer::Kind::Hang, "hang"},
};
}  // namespace

Json Answer::toJson() const {
    Json out = Json::object();
    for (const auto& [k, name] : kKindNames)
        if (k == kind) out["kind"] = name;
    out["code"] = code;
    out["message"] = message;
    out["data"] = data;
    out["http_status"] = httpStatus;
    out["body"] = body;
    out["content_type"] = contentType;
    // An object holds one value per name: of two headers with the same name, the later one is
    // kept.
    Json h = Json::object();
    for (const auto& [name, value] : headers) h[name] = value;
    out["headers"] = std::move(h);
    out["delay_ms"] = delay.count();
    return out;
}

base::Result<Answer> Answer::fromJson(const Json& json) {
    if (!json.is_object()) return base::Result<Answer>::failure("an answer must be an object");
    base::JsonReader r(json);
    Answer a;
    // A missing kind means an envelope here, although a default Answer is Pass: {"code": 5} gives
    // an envelope with code 5.
    const std::string kind = r.text("kind", "envelope");
    bool known = false;
    for (const auto& [k, name] : kKindNames)
        if (kind == name) {
            a.kind = k;
            known = true;
        }
    if (!known) return base::Result<Answer>::failure("unknown answer kind: " + kind);
    a.code = static_cast<int>(r.integer("code"));
    a.message = r.text("message");
    // Taken as it stands, since data may be any JSON value.
    if (json.contains("data")) a.data = json.at("data");
    a.httpStatus = static_cast<int>(r.integer("http_status"));
    a.body = r.text("body");
    a.contentType = r.text("content_type");
    const Json headers = r.object("headers");
    if (headers.is_object())
        for (const auto& [name, value] : headers.items())
            if (value.is_string()) a.headers.emplace_back(name, value.get<std::string>());
    a.delay = std::chrono::milliseconds(r.integer("delay_ms"));
    // The reader's errors are looked at once, after the last field, so nothing read above may be
    // used before this check.
    if (!r.ok()) return base::Result<Answer>::failure(r.error());
    if (a.delay.count() < 0) return base::Result<Answer>::failure("delay_ms must not be negative");
    return a;
}

}  // namespace devbackend
