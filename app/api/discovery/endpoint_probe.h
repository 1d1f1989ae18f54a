#pragma once
// Checks of single endpoints and of the network used by discovery: the probe of
// an API base URL, candidate verification in list order, the connection kind and
// the trace service's location.
#include <QCoro/QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include "app/api/pooled_http_client.h"
#include "base/json.h"

namespace app {

struct EndpointCandidate {
    std::string seed;  // exactly as listed
    std::string baseUrl;
    bool operator==(const EndpointCandidate&) const = default;
};

inline constexpr base::Millis kDiscoveryRequestLimit{10000};

// One plain GET of discovery through the shared client: no API headers, no retry.
QCoro::Task<HttpOutcome> discoveryGet(std::string url, bool followRedirects = false);

// GET baseUrl + "/ed25519.pub" within 10 s; never fails.
QCoro::Task<bool> probeEndpoint(std::string baseUrl);

// Seeds that do not give a base URL are left out with a log line.
std::vector<EndpointCandidate> candidatesFromSeeds(const std::vector<std::string>& seeds);
// Probes every candidate at once; the answer is the first verified one in list
// order, given as soon as every earlier candidate has failed.
QCoro::Task<std::optional<EndpointCandidate>> verifyCandidates(std::vector<EndpointCandidate> candidates);

// "WiFi", "Ethernet", "Mobile Data", ... from the connectivity source; when the
// source cannot tell, "Connected" once `probeHost` resolves; none when offline.
QCoro::Task<std::optional<std::string>> detectNetworkType(std::string probeHost);
QCoro::Task<std::optional<std::string>> detectNetworkType();

// "AU (SYD)", "IP: 203.0.113.*" or "OK" from the trace service's key=value lines.
std::string traceLocationFromBody(const std::string& body);
QCoro::Task<std::optional<std::string>> traceLocation();
std::string maskAddress(const std::string& address);

}  // namespace app
