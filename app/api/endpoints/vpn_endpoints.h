#pragma once
// The membership, the tunnel configuration and the public server list.
#include <string>
#include <vector>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/membership.h"

namespace app {

class MemberApi {
public:
    explicit MemberApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<Membership>> fetchMember(bool fast = false);
    // The encoded tunnel configuration text.
    QCoro::Task<ApiResponse<std::string>> fetchConfigText();

private:
    RootClient& rootClient_;
};

class ServerApi {
public:
    explicit ServerApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<std::vector<Server>>> fetchServers();

private:
    RootClient& rootClient_;
};

}  // namespace app
