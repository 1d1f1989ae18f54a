/*
 * Turns one control request into a call on the Server and wraps the outcome in a Reply. The method
 * and the rest of the path are compared with each route in turn, and the first match returns.
 * Input is checked before the server is touched, so a 400 leaves its state as it was.
 */
#include "devbackend/control.h"

#include "devbackend/hosts.h"
#include "devbackend/router.h"
#include "devbackend/server.h"

namespace devbackend {

namespace {

std::vector<std::pair<std::string, std::string>> splitQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& part : splitList(query, '&')) {
        const auto eq = part.find('=');
        // Without "=" the whole part is the name and the value is empty. Only the first "="
        // splits: "a=b=c" gives "a" and "b=c".
        out.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
    }
    return out;
}

// Returns the first value of a repeated key, still percent-encoded. An absent key and an empty
// value both give "".
std::string queryValue(const std::string& query, const std::string& key) {
    for (const auto& pair : splitQuery(query))
        if (pair.first == key) return pair.second;
    return "";
}

}  // namespace

Reply controlAnswer(Server& server, const std::string& method, const std::string& rest,
                    const std::string& query, const std::string& body) {
    if (method == "POST" && rest == "script") {
        auto json = base::parseJson(body);
        if (!json || !json->is_object()) return fail(400, "Invalid JSON body", 400);
        base::JsonReader r(*json);
        const std::string route = r.text("route");
        const std::string host = r.text("host");
        const auto times = r.integer("times");
        auto answer = Answer::fromJson(r.object("answer"));
        // The reads above are judged together here, before anything is scripted. An answer that
        // can't be built reports its own error ahead of the reader's.
        if (!r.ok() || route.empty() || !answer) return fail(400, answer ? r.error() : answer.error(), 400);
        server.script(route, answer.value(), host, static_cast<int>(times));
        return ok(nullptr, "Scripted");
    }
    if (method == "GET" && rest == "requests") {
        Json list = Json::array();
        for (const auto& req : server.requests()) list.push_back(req.toJson());
        Json data = Json::object();
        data["requests"] = std::move(list);
        return ok(std::move(data), "Requests");
    }
    if (method == "POST" && rest == "reset") {
        server.reset();
        return ok(nullptr, "Reset");
    }
    if (method == "GET" && rest == "code") {
        // Decoded after the split, so an encoded "&" or "=" inside the address can't break it
        // apart: "a%40b" becomes "a@b".
        const auto code = server.lastCode(percentDecode(queryValue(query, "address")));
        Json data = Json::object();
        // The key is present even when no code was sent, with null as its value.
        data["code"] = code ? Json(*code) : Json(nullptr);
        return ok(std::move(data), "Code");
    }
    if (method == "PUT" && rest == "seed-file") {
        server.setSeedFile(body);
        return ok(nullptr, "Seed file set");
    }
    constexpr std::string_view ruleSetPrefix = "rule-set/";
    // The size test lets a bare "rule-set/" fall through to the 404 instead of setting a rule set
    // with an empty name.
    if (method == "PUT" && rest.rfind(ruleSetPrefix, 0) == 0 && rest.size() > ruleSetPrefix.size()) {
        const std::string name = percentDecode(rest.substr(ruleSetPrefix.size()));
        // Checked after decoding, so "a%2Fb" is refused just like "a/b".
        if (name.find('/') != std::string::npos) return fail(400, "Invalid rule-set name", 400);
        server.setRuleSet(name, body);
        return ok(nullptr, "Rule set set");
    }
    // A known route with the wrong method, such as GET reset, ends here too.
    return fail(404, "Unknown control route", 404);
}

}  // namespace devbackend
