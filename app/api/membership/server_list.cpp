/*
 * Fetches the public server list and reduces it to the small maps that callers keep. getServers
 * runs the request through ApiService, writes the parsed Server records back to JSON and reshapes
 * the answer; fetchServerMaps awaits that and passes each entry through serverMapOf. Failure
 * travels between the two as a nonzero code inside the answer.
 */
#include "app/api/membership/server_list.h"

#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/service/api_service.h"

namespace app {

namespace {

std::string textAt(const base::Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? std::string() : base::textOf(*it);
}

}  // namespace

base::Json serverMapOf(const base::Json& server) {
    // Anything but an object is read as an empty one, so the map still has all its keys; its name
    // is then just ", ".
    const base::Json& s = server.is_object() ? server : base::Json::object();
    const std::string zone = textAt(s, "zone");
    const std::string city = textAt(s, "city");
    const std::string country = textAt(s, "country");
    auto premium = s.find("premium");
    base::Json m = base::Json::object();
    // The zone serves as the id; the record's own numeric id is not carried over.
    m["id"] = zone;
    m["country"] = country;
    m["city"] = city;
    m["zone"] = zone;
    m["addr"] = textAt(s, "addr");
    // The type is tested before the read, so 1 or "true" counts as false instead of raising an
    // error.
    m["premium"] = premium != s.end() && premium->is_boolean() && premium->get<bool>();
    m["name"] = city + ", " + country;
    return m;
}

QCoro::Task<base::Json> getServers(ApiService& service) {
    ServiceOperation op;
    op.signedIn = false;
    op.texts = {"get servers", "Servers retrieved successfully", "Failed to get servers"};
    ApiService::Call<std::vector<Server>> call = [](RootClient& client) {
        return ServerApi(client).fetchServers();
    };
    ApiService::OnSuccess<std::vector<Server>> onSuccess =
        [](const std::optional<std::vector<Server>>& list) {
            base::Json out = base::Json::array();
            // A success that carries no list still gives an empty array, which fetchServerMaps
            // reports as an empty list, not as a failed load.
            if (list)
                for (const Server& s : *list) out.push_back(s.toJson());
            return out;
        };
    const base::Json answer =
        co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    // An answer without a code counts as 500 and so becomes an error.
    const std::int64_t code = answer.value("code", std::int64_t{500});
    base::Json shaped = base::Json::object();
    shaped["status"] = code == 0 ? "success" : "error";
    shaped["code"] = code;
    shaped["message"] = answer.value("message", std::string());
    shaped["servers"] = code == 0 ? answer["data"] : base::Json(nullptr);
    co_return shaped;
}

QCoro::Task<std::optional<base::Json>> fetchServerMaps(ApiService& service) {
    const base::Json answer = co_await getServers(service);
    if (answer.value("code", std::int64_t{-1}) != 0) co_return std::nullopt;
    base::Json maps = base::Json::array();
    const base::Json& servers = answer["servers"];
    if (servers.is_array())
        for (const base::Json& s : servers) maps.push_back(serverMapOf(s));
    co_return maps;
}

}  // namespace app
