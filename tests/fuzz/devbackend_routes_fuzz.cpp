// The development backend's API routes over any request: the first byte picks
// the method and whether the caller is signed in, then comes the path (without
// "/v1") up to the first line break and the body after it. The body is refused
// as the server refuses it; a route that matches answers without throwing, with
// an envelope whose code is an integer and whose message is a text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace {

devbackend::Router& router() {
    static devbackend::Router r = [] {
        devbackend::Router made;
        devbackend::addAccountRoutes(made);
        devbackend::addMemberRoutes(made);
        devbackend::addPaymentRoutes(made);
        devbackend::addShopRoutes(made);
        devbackend::addRewardRoutes(made);
        devbackend::addSupportRoutes(made);
        return made;
    }();
    return r;
}

void checkReply(const devbackend::Reply& reply) {
    if (reply.httpStatus < 100 || reply.httpStatus > 599) std::abort();
    if (!reply.envelope) return;
    const base::Json& e = *reply.envelope;
    if (!e.is_object() || !e.value("code", base::Json()).is_number_integer() ||
        !e.value("message", base::Json()).is_string())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kMethods[] = {"GET", "POST", "PUT", "DELETE", "PATCH"};
    const std::string method = kMethods[(data[0] & 7) % 5];
    const bool signedIn = data[0] & 8;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t lineEnd = rest.find('\n');
    const std::string path(rest.substr(0, lineEnd));
    const std::string_view body = lineEnd == std::string_view::npos ? "" : rest.substr(lineEnd + 1);

    const auto segments = devbackend::pathSegments(path);
    const auto match = router().match(method, segments);
    if (!match) return 0;
    devbackend::State state;
    devbackend::Headers headers;
    if (signedIn) {
        devbackend::User& user = state.createUser("active");
        headers.emplace_back("Authorization", "Bearer " + state.openSession(user));
    }
    devbackend::Call call;
    call.method = method;
    call.path = path;
    call.hostHeader = "api.dev.test:8443";
    call.host = "api.dev.test";
    call.headers = &headers;
    call.params = match->params;
    call.port = 8443;
    call.state = &state;
    if (!body.empty()) {
        auto parsed = base::parseJson(body);
        if (!parsed || !parsed->is_object()) return 0;  // answered 400 before any route
        call.json = std::move(parsed).value();
    }
    // The bootstrap's sections: each route as the same caller gets it.
    call.section = [&](const std::string& m, const std::string& p) -> std::optional<devbackend::Reply> {
        const auto sub = router().match(m, devbackend::pathSegments(p));
        if (!sub) return std::nullopt;
        devbackend::Call inner = call;
        inner.method = m;
        inner.path = p;
        inner.params = sub->params;
        inner.json = base::Json::object();
        return (*sub->handler)(inner);
    };
    checkReply((*match->handler)(call));
    return 0;
}
