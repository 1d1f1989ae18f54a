/*
 * Runs discovery's network checks: it turns seeds into base URLs, asks each base URL for its
 * public key file, and reports the kind of network and the trace service's view of the device.
 * Seeds pass through candidatesFromSeeds into verifyCandidates, which starts one probe per
 * candidate and chooses by list order, not by speed. The probe and the trace look-up share
 * discoveryGet and turn request errors into false or an empty optional, so their callers branch on
 * a value. The connection check asks the platform source and falls back to a DNS query.
 */
#include "app/api/discovery/endpoint_probe.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QPointer>

#include "app/api/discovery/seed_pool.h"
#include "app/api/network_manager.h"
#include "base/async.h"
#include "kestrune/settings.h"
#include "platform/system/connectivity.h"

namespace app {

// With followRedirects off, a 3xx answer comes back as it is, headers included; followSignpost
// depends on that to read "location". The client is held in a local, which lives in the coroutine
// frame until the request has ended.
QCoro::Task<HttpOutcome> discoveryGet(std::string url, bool followRedirects) {
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(QString::fromStdString(url));
    request.timeout = kDiscoveryRequestLimit;
    request.followRedirects = followRedirects;
    auto client = sharedHttpClient();
    co_return co_await client->sendTracked(std::move(request));
}

// True needs an HTTP answer whose body parses as JSON and which isProbeAnswerValid accepts
// together with the status. A login page in HTML sent with status 200 therefore fails at the
// parse.
QCoro::Task<bool> probeEndpoint(std::string baseUrl) {
    bool verified = false;
    try {
        const HttpOutcome outcome = co_await discoveryGet(baseUrl + "/ed25519.pub");
        if (const auto* answer = std::get_if<HttpAnswer>(&outcome)) {
            const auto body = base::parseJson(answer->body);
            verified = body.ok() && isProbeAnswerValid(answer->status, body.value());
        }
    } catch (...) {
        // verifyCandidates awaits probes without a try of its own, so an exception let out here
        // would end the search for the remaining candidates too.
        verified = false;
    }
    co_return verified;
}

// Input order is kept because verifyCandidates reads it as priority. Duplicate seeds are not
// merged, so each copy gets its own probe.
std::vector<EndpointCandidate> candidatesFromSeeds(const std::vector<std::string>& seeds) {
    auto& nm = NetworkManager::instance();
    std::vector<EndpointCandidate> out;
    for (const auto& seed : seeds) {
        // Decoded here only to tell the two skip reasons apart in the log; baseUrlFromSeed decodes
        // the seed again for itself.
        const auto label = decodeSeed(seed);
        if (!label) {
            nm.logNetwork("[Step 6/7] Skipping undecodable seed");
            continue;
        }
        auto url = baseUrlFromSeed(seed);
        if (!url) {
            nm.logNetwork("[Step 6/7] Skipping seed with an invalid host label");
            continue;
        }
        out.push_back({seed, std::move(*url)});
    }
    return out;
}

// Example: of A, B and C, C verifies after 0.2 s, A fails after 1 s and B verifies after 3 s. The
// result is B, after 3 s. An empty list gives none at once.
QCoro::Task<std::optional<EndpointCandidate>> verifyCandidates(std::vector<EndpointCandidate> candidates) {
    std::optional<EndpointCandidate> winner;
    std::vector<base::Shared<bool>> probes;
    // Becomes null when the manager is destroyed, so a probe that ends later skips its log line.
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    for (const auto& candidate : candidates) {
        base::Shared<bool> probe(probeEndpoint(candidate.baseUrl));
        // Copied because the callback may run after the candidate list is gone.
        const std::string seed = candidate.seed;
        probe.onDone([nm, probe, seed] {
            if (nm) nm->logNetwork("[Step 7/7] " + seed + " -> " + (*probe.peek() ? "verified" : "failed"));
        });
        probes.push_back(std::move(probe));
    }
    // In list order: a later candidate that answers first waits for the earlier ones.
    for (std::size_t i = 0; i < probes.size() && !winner; ++i) {
        const bool verified = co_await probes[i];
        if (verified) winner = candidates[i];
    }
    co_return winner;
}

namespace {

// There is no default label, so a compiler with switch warnings on can point out a newly added
// kind.
const char* connectionName(platform::ConnectionKind kind) {
    using K = platform::ConnectionKind;
    switch (kind) {
        case K::wifi:
            return "WiFi";
        case K::ethernet:
            return "Ethernet";
        case K::cellular:
            return "Mobile Data";
        case K::vpn:
            return "VPN";
        case K::bluetooth:
            return "Bluetooth";
        case K::satellite:
            return "Satellite";
        case K::other:
        case K::none:
            break;
    }
    return "Other";
}

}  // namespace

// A source that answers is final, even when it reports no network; only an error or an exception
// from it leads to the DNS look-up.
QCoro::Task<std::optional<std::string>> detectNetworkType(std::string probeHost) {
    std::optional<std::string> name;
    bool sourceFailed = false;
    try {
        const auto kinds = platform::connectivitySource().currentConnections();
        if (!kinds.ok()) {
            // A single "none" entry makes the whole list count as offline, whatever else it holds.
            sourceFailed = true;
        } else if (!kinds->empty() &&
                   std::find(kinds->begin(), kinds->end(), platform::ConnectionKind::none) == kinds->end()) {
            // The source's first entry names the network: a list of vpn, wifi gives "VPN".
            name = connectionName(kinds->front());
        }
    } catch (...) {
        sourceFailed = true;
    }
    if (!sourceFailed) co_return name;

    // The source cannot tell: a name that resolves means some network is there.
    base::Completion<bool> resolved;
    // The application object is the context: the callback runs in its thread, and holds its own
    // copy of the completion.
    QHostInfo::lookupHost(QString::fromStdString(probeHost), QCoreApplication::instance(),
                          [resolved](const QHostInfo& info) mutable {
                              bool any = false;
                              // An answer without error still counts as unresolved if it brings no
                              // address or only null ones.
                              if (info.error() == QHostInfo::NoError)
                                  for (const auto& address : info.addresses())
                                      if (!address.isNull()) any = true;
                              resolved.complete(any);
                          });
    // The look-up has no limit of its own; the resolver's time-outs end it.
    while (!resolved.done()) co_await resolved.wait(std::chrono::hours(1));
    // A failed look-up leaves the name empty, the same result as offline.
    if (*resolved.value()) name = "Connected";
    co_return name;
}

QCoro::Task<std::optional<std::string>> detectNetworkType() {
    return detectNetworkType(settings::kConnectivityProbeHost);
}

std::string maskAddress(const std::string& address) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = address.find('.', start);
        parts.push_back(address.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() == 4) return parts[0] + "." + parts[1] + "." + parts[2] + ".*";
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return "***";
    return address.substr(0, colon) + ":*";
}

std::string traceLocationFromBody(const std::string& body) {
    std::optional<std::string> ip, loc, colo;
    std::size_t start = 0;
    // The last line needs no newline: nl is then the body's size and start becomes size + 1, which
    // ends the loop. An empty body gets one pass over an empty line.
    while (start <= body.size()) {
        const std::size_t nl = std::min(body.find('\n', start), body.size());
        const std::string line = body.substr(start, nl - start);
        // Keys match only at the start of a line, and a repeated key overwrites the earlier value.
        if (line.rfind("ip=", 0) == 0)
            ip = line.substr(3);
        else if (line.rfind("loc=", 0) == 0)
            loc = line.substr(4);
        else if (line.rfind("colo=", 0) == 0)
            colo = line.substr(5);
        start = nl + 1;
    }
    // Country and site are used only as a pair; if either is missing, the masked address is the
    // next choice.
    if (loc && colo) return *loc + " (" + *colo + ")";
    if (ip) return "IP: " + maskAddress(*ip);
    return "OK";
}

// A 200 answer without any known key still gives "OK", so an empty result means that the request
// failed or had another status.
QCoro::Task<std::optional<std::string>> traceLocation() {
    std::optional<std::string> location;
    try {
        const HttpOutcome outcome = co_await discoveryGet(settings::kTraceServiceUrl);
        if (const auto* answer = std::get_if<HttpAnswer>(&outcome); answer && answer->status == 200)
            location = traceLocationFromBody(answer->body);
    } catch (...) {
        location.reset();
    }
    co_return location;
}

}  // namespace app
