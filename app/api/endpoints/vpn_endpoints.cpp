/*
 * Fetches the membership, the tunnel configuration text and the server list. The first two share
 * one path, and the verb decides which of them comes back.
 */
#include "app/api/endpoints/vpn_endpoints.h"

namespace app {

QCoro::Task<ApiResponse<Membership>> MemberApi::fetchMember(bool fast) {
    RequestOptions options = routeOptions(kSignedIn, kRepeatable);
    options.fast = fast;
    return rootClient_.sendRequest<Membership>("/member", &Membership::fromJson, "GET", std::move(options));
}

QCoro::Task<ApiResponse<std::string>> MemberApi::fetchConfigText() {
    // POST makes this the configuration; GET on the same path is fetchMember. An answer without
    // "config" gives an empty text, so check for that before use.
    return rootClient_.sendRequest<std::string>("/member", &decodeTunnelConfigText, "POST",
                                                routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<std::vector<Server>>> ServerApi::fetchServers() {
    return rootClient_.sendRequest<std::vector<Server>>("/public/server",
                                                        listAnswerParser("servers", &Server::fromJson), "GET",
                                                        routeOptions(kPublic, kRepeatable));
}

}  // namespace app
