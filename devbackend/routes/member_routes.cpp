// The probe key, the bootstrap with its sections, membership and usage, the
// tunnel configuration and the public server list.
#include "base/base64.h"
#include "devbackend/router.h"
#include "devbackend/state.h"
#include "devbackend/tunnel_config.h"

namespace devbackend {

namespace {

// Serves the public key, the membership, the tunnel configuration and the server list, and bundles
// several such answers into one bootstrap reply. The bootstrap builds no section data itself: it
// looks each requested name up in kSections and has call.section produce that route's reply for
// the same caller. Membership and configuration need a signed-in user; the key and the server list
// don't.
Reply publicKey(Call& call) {
    Json data = Json::object();
    data["id"] = "dev-ed25519-1";
    data["key"] = call.state->publicKey;
    return ok(std::move(data), "Public key");
}

// Section name -> the route that answers it.
constexpr std::pair<const char*, std::pair<const char*, const char*>> kSections[] = {
    {"ed25519_pub", {"GET", "/ed25519.pub"}},
    {"user", {"POST", "/user"}},
    {"member", {"GET", "/member"}},
    {"bonus", {"GET", "/bonus"}},
    {"notices_unread", {"GET", "/notices/unread-count"}},
    {"product", {"POST", "/public/product"}},
    {"server", {"GET", "/public/server"}},
};

Reply bootstrap(Call& call) {
    auto wanted = call.json.find("sections");
    if (wanted == call.json.end() || !wanted->is_array())
        return fail(400, "\"sections\" must be a list", 400);
    Json sections = Json::object();
    for (const auto& name : *wanted) {
        if (!name.is_string()) return fail(400, "\"sections\" must hold section names", 400);
        // Names missing from the table are skipped without an error, and a name sent twice is
        // answered once, because sections already contains it.
        for (const auto& [section, route] : kSections) {
            if (name.get<std::string>() != section || sections.contains(section)) continue;
            // call.section must be set before this handler runs; calling an empty std::function
            // throws std::bad_function_call.
            std::optional<Reply> reply = call.section(route.first, route.second);
            if (!reply || !reply->envelope) continue;  // a dropped or non-JSON route delivers no section
            Json entry = Json::object();
            // Each section keeps its own status, so one that failed sits beside the others while
            // the bootstrap itself still answers ok.
            entry["status"] = reply->httpStatus;
            entry["body"] = *reply->envelope;
            sections[section] = std::move(entry);
        }
    }
    Json data = Json::object();
    data["sections"] = std::move(sections);
    return ok(std::move(data), "Bootstrap");
}

Reply membership(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    return ok(State::membershipJson(user->membership), "Membership retrieved");
}

Reply configuration(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json data = Json::object();
    // Base64 turns the dumped JSON into one plain string field of the reply.
    data["config"] = base::base64Encode(base::dumpJson(tunnelConfig(*user, call.hostHeader, call.port)));
    data["updated_at"] = isoNow();
    return ok(std::move(data), "Configuration retrieved");
}

Reply servers(Call&) {
    Json list = Json::array();
    // Ids follow the order of developmentNodes() and start at 1 on each request, so reordering the
    // nodes renumbers the servers.
    std::int64_t id = 1;
    // Taken once before the loop, so the servers of one reply share the same time, 90 days before
    // the request.
    const std::string created = isoAt(nowSeconds() - 90 * 86400);
    for (const auto& n : developmentNodes()) {
        Json s = Json::object();
        s["id"] = id++;
        s["zone"] = n.tag;
        s["addr"] = "127.0.0.1";
        s["city"] = n.city;
        s["country"] = n.country;
        s["status"] = "active";
        s["premium"] = n.country != "US";
        s["created_at"] = created;
        s["updated_at"] = created;
        list.push_back(std::move(s));
    }
    Json data = Json::object();
    data["servers"] = std::move(list);
    return ok(std::move(data), "Servers retrieved");
}

}  // namespace

// "/member" has two meanings by method: GET reads the membership, POST fetches the configuration.
// The paths also named in kSections must stay in step with that table.
void addMemberRoutes(Router& router) {
    router.add("GET", "/ed25519.pub", publicKey);
    router.add("POST", "/bootstrap", bootstrap);
    router.add("GET", "/member", membership);
    router.add("POST", "/member", configuration);
    router.add("GET", "/public/server", servers);
}

}  // namespace devbackend
