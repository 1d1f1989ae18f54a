#pragma once
// The tunnel configuration handed to a user by POST /member: inbounds (tun),
// outbounds (nodes, per-country urltest groups, "auto", the "Proxy" and
// "DomesticSplit" selectors), DNS, routing with remote rule sets on this backend,
// and the experimental cache file.
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace devbackend {

struct User;

struct NodeInfo {
    std::string tag;      // "us-sjc-01", also the server list's zone
    std::string type;     // outbound type
    std::string country;  // "US"
    std::string city;     // "San Jose"
};

// The proxy nodes, from the build setting of node names.
std::vector<NodeInfo> developmentNodes();

// `hostHeader` is the host the client asked (rule-set URLs point back at it);
// `port` the port the backend listens on (the nodes' port).
base::Json tunnelConfig(const User& user, std::string_view hostHeader, int port);

}  // namespace devbackend
