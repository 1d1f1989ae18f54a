/*
 * Fetches the start-up routes in one combined request, stores the usable sections as shared
 * answers and starts single calls for the rest. The token, generation and base URL are read once
 * at the start, and per-user sections are stored only while the session is still the one read
 * then. When the key has to be checked, the verdict comes from the bootstrap's own key section or,
 * failing that, from a separate key call. A failed check clears the shared answers at the end, so
 * sections may be stored before the verdict is known.
 */
#include "app/api/bootstrap/bootstrap.h"

#include "app/api/bootstrap/no_bootstrap_memory.h"
#include "app/api/network_manager.h"
#include "app/api/root_client.h"
#include "base/async.h"

namespace app {

namespace {

using namespace std::chrono_literals;

constexpr const char* kKeyRoute = "GET /ed25519.pub";

// A given raw is filled while the call runs and read after it, so it must outlive the call;
// runBootstrap keeps it as a local across the await. Null suits calls whose answer nobody reads
// here.
RequestOptions internalOptions(base::Millis timeout, RawResponse* raw) {
    RequestOptions o;
    o.internal = true;
    o.timeout = timeout;
    o.maxRetries = 0;
    o.reportFailure = false;
    o.rawResponse = raw;
    // All of them are reads: a broken pooled connection may be retried at once.
    o.idempotent = true;
    return o;
}

// A missing code, the text "0" and a floating 0.0 do not count as zero.
bool isCodeZero(const base::Json& body) {
    if (!body.is_object()) return false;
    const auto code = body.find("code");
    return code != body.end() && code->is_number_integer() && code->get<std::int64_t>() == 0;
}

// The pointer leads into object and is valid only as long as that is. Null stands for both a
// non-object and a missing name, while a member holding JSON null still gives a pointer.
const base::Json* member(const base::Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool isStatus200(const base::Json& section) {
    const base::Json* status = member(section, "status");
    return status && status->is_number_integer() && status->get<std::int64_t>() == 200;
}

// The key check on the bootstrap's "ed25519_pub" section.
bool sectionPassesKeyCheck(const base::Json& sections) {
    // The section has the same status and body that a direct key call would give, so both ways end
    // in isProbeAnswerValid. A missing body is passed on as JSON null.
    const base::Json* section = member(sections, "ed25519_pub");
    if (!section || !section->is_object()) return false;
    const base::Json* status = member(*section, "status");
    if (!status || !status->is_number_integer()) return false;
    const base::Json* body = member(*section, "body");
    return isProbeAnswerValid(static_cast<int>(status->get<std::int64_t>()),
                              body ? *body : base::Json(nullptr));
}

std::vector<std::string> withoutKeyRoute(const std::vector<const BootstrapRoute*>& routes) {
    std::vector<std::string> keys;
    for (const auto* route : routes)
        if (std::string(route->key) != kKeyRoute) keys.emplace_back(route->key);
    return keys;
}

}  // namespace

void prefetchRoutes(const std::vector<std::string>& keys, const std::optional<std::string>& token) {
    RootClient& rc = RootClient::instance();
    for (const auto& key : keys) {
        const bool perUser = RootClient::isPerUserKey(key);
        // Skips when signed out and also when another token has replaced the one the caller
        // started with.
        if (perUser && (!rc.bearerToken() || rc.bearerToken() != token)) continue;
        if (rc.findSharedAnswer(key)) continue;
        // The blank parts method and path: "GET /ed25519.pub" splits at index 3 into "GET" and
        // "/ed25519.pub".
        const auto blank = key.find(' ');
        RequestOptions o = internalOptions(8s, nullptr);
        o.authRequired = perUser;
        if (key == "POST /public/product") o.body = base::Json::object();
        // Internal with a shared key: the call creates and owns the route's shared
        // entry before it first suspends, so the screens' calls wait on it.
        base::spawn(rc.sendJson(key.substr(blank + 1), key.substr(0, blank), std::move(o)), "Bootstrap");
    }
}

QCoro::Task<BootstrapResult> runBootstrap(bool verifyKey) {
    RootClient& rc = RootClient::instance();
    NetworkManager& nm = NetworkManager::instance();
    const std::optional<std::string> baseUrl = nm.baseUrl();
    if (!baseUrl) co_return BootstrapResult{false};
    const std::optional<std::string> token = rc.bearerToken();
    // Token and generation are compared again after the await, which shows whether the session
    // changed meanwhile.
    const int gen = rc.generation();
    // The client can go while a call is awaited (at exit); what it answered then is moot.
    const std::shared_ptr<const bool> alive = rc.lifetime();

    std::vector<const BootstrapRoute*> routes;
    for (const auto& route : RootClient::bootstrapRoutes()) {
        const std::string key = route.key;
        if (!token && RootClient::isPerUserKey(key)) continue;
        if (!verifyKey && key == kKeyRoute) continue;
        // These pointers are used after the awaits, so the route list must outlive the whole run.
        routes.push_back(&route);
    }

    bool ok = !verifyKey;
    bool sectionsStored = false;
    bool noAnswer = false;
    bool remember = false;

    // Either memory skips the request: the one in the preference store or the set held by the root
    // client.
    if (!hasNoBootstrapMemory(nm, *baseUrl) && !rc.noBootstrapHosts().contains(*baseUrl)) {
        base::Json names = base::Json::array();
        for (const auto* route : routes) names.push_back(route->section);
        RawResponse raw;
        RequestOptions o = internalOptions(8s, &raw);
        o.body = base::Json{{"sections", names}, {"product", base::Json::object()}};
        o.attachToken = true;
        co_await rc.sendJson("/bootstrap", "POST", std::move(o));
        if (!*alive) co_return BootstrapResult{false};

        // No status means no HTTP answer at all. This goes into the client's set and not into the
        // stored memory, since it does not show that the route is absent.
        if (!raw.statusCode) {
            rc.noBootstrapHosts().insert(*baseUrl);
            noAnswer = true;
        } else {
            const base::Json body = raw.body.value_or(base::Json(nullptr));
            const base::Json* data = member(body, "data");
            const base::Json* sections = data ? member(*data, "sections") : nullptr;
            if (*raw.statusCode == 200 && isCodeZero(body) && sections && sections->is_object()) {
                std::vector<std::string> missing;
                for (const auto* route : routes) {
                    const std::string key = route->key;
                    const base::Json* section = member(*sections, route->section);
                    const base::Json* sectionBody = section ? member(*section, "body") : nullptr;
                    // A section counts only with its own status 200 and an object as body;
                    // otherwise its route is fetched singly.
                    bool deliver = section && section->is_object() && isStatus200(*section) && sectionBody &&
                                   sectionBody->is_object();
                    // A sign-in or sign-out since the bootstrap began: its per-user
                    // sections belong to the previous session.
                    if (deliver && RootClient::isPerUserKey(key))
                        deliver = rc.generation() == gen && rc.bearerToken() == token;
                    if (deliver) {
                        rc.storeSharedAnswer(key, rc.completedSharedRequest(key, token, *sectionBody));
                    } else if (key != kKeyRoute) {
                        // The key route is left out here: without a usable section the key check
                        // below stays false and makes its own call.
                        missing.push_back(key);
                    }
                }
                prefetchRoutes(missing, token);
                if (verifyKey) ok = sectionPassesKeyCheck(*sections);
                sectionsStored = true;
            } else {
                const int status = *raw.statusCode;
                // These answers show that the route is absent: 404, 405, 501, or a 200 with code 0
                // but no sections object. A 500, or a 200 with another code, leads to single calls
                // this time but is not remembered.
                remember =
                    status == 404 || status == 405 || status == 501 || (status == 200 && isCodeZero(body));
            }
        }
    }

    if (verifyKey && !ok) {
        RawResponse keyRaw;
        // A QCoro task starts when it is created, so the key request is under way before the
        // routes below are started, and the await only collects its result. The wait is cut to 4 s
        // after a bootstrap without an answer.
        QCoro::Task<ApiResponse<base::Json>> keyCall =
            rc.sendJson("/ed25519.pub", "GET", internalOptions(noAnswer ? 4s : 8s, &keyRaw));
        if (!sectionsStored && !noAnswer) prefetchRoutes(withoutKeyRoute(routes), token);
        co_await std::move(keyCall);
        if (!*alive) co_return BootstrapResult{false};
        ok = keyRaw.statusCode &&
             isProbeAnswerValid(*keyRaw.statusCode, keyRaw.body.value_or(base::Json(nullptr)));
        // After a bootstrap that got no answer the routes wait for the key check:
        // there is no point asking an endpoint that does not answer.
        if (ok && noAnswer) prefetchRoutes(withoutKeyRoute(routes), token);
    } else if (!sectionsStored) {
        prefetchRoutes(withoutKeyRoute(routes), token);
    }

    // Nothing fetched from an endpoint that failed its key check survives.
    if (!ok) {
        rc.clearSharedAnswers();
    } else if (remember) {
        // Reached only with ok set, so an endpoint that failed the key check is not recorded.
        rememberNoBootstrap(nm, *baseUrl);
    }
    co_return BootstrapResult{ok};
}

}  // namespace app
