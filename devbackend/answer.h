#pragma once
// What a route answers: the envelope {code, message, data} or a raw body, and the
// scripted answers a test sets per route (codes, statuses, delays, drops, hangs).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace devbackend {

using Json = base::Json;
using Headers = std::vector<std::pair<std::string, std::string>>;

Json envelopeOf(int code, std::string_view message, Json data);

// A route handler's answer.
struct Reply {
    int httpStatus = 200;
    std::optional<Json> envelope;  // set: the body is this envelope as JSON
    std::string body;              // otherwise the body as it is
    std::string contentType = "application/json";
    Headers headers;
};

Reply ok(Json data, std::string_view message = "Success");
Reply fail(int code, std::string_view message, int httpStatus);
Reply rawReply(int httpStatus, std::string body, std::string contentType);

// A scripted answer for one route.
struct Answer {
    enum class Kind {
        Envelope,  // {code, message, data} with httpStatus
        Body,      // a raw body (an HTML page, a trace text) with httpStatus
        Pass,      // the route's own answer, after `delay`, with httpStatus when non-zero
        Drop,      // the connection is closed before any byte of the answer
        Hang,      // no answer until reset() or stop(), or until the client goes away
    };
    Kind kind = Kind::Pass;
    int code = 0;
    std::string message;
    Json data;
    int httpStatus = 0;  // 0: 200, or the route's own for Pass
    std::string body;
    std::string contentType;
    Headers headers;
    std::chrono::milliseconds delay{0};

    static Answer envelope(int code, std::string message, Json data = nullptr);
    static Answer html(std::string body, int httpStatus = 200);
    static Answer text(std::string body, int httpStatus = 200,
                       std::string contentType = "text/plain; charset=utf-8");
    static Answer pass();
    static Answer drop();
    static Answer hang();

    Answer& status(int s) {
        httpStatus = s;
        return *this;
    }
    Answer& after(std::chrono::milliseconds d) {
        delay = d;
        return *this;
    }
    Answer& header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }

    // The control route's wire form: {"kind": "envelope"|"body"|"pass"|"drop"|"hang",
    // "code", "message", "data", "http_status", "body", "content_type",
    // "headers": {name: value}, "delay_ms"}.
    Json toJson() const;
    static base::Result<Answer> fromJson(const Json& json);

    // The reply a non-Pass, non-Drop, non-Hang answer stands for.
    Reply reply() const;
};

}  // namespace devbackend
