#pragma once
// Reachability of a proxy node without the tunnel: a direct TCP connection to
// its server and port, then, where it uses TLS, a handshake with its server name
// and ALPN. No application data is ever sent.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/vpn/probe/cancel_token.h"
#include "app/vpn/probe/outbound_graph.h"
#include "base/timers.h"

namespace app {

class ProbeConnector;
class ProbeScheduler;

struct ProbeResult {
    std::optional<std::int64_t> latencyMs;  // connection attempt (name lookup included) until TCP stood
    std::optional<bool> tls;                // none: no TLS step was made
    std::optional<std::string> error;  // "tcp_timeout", "tcp_error", "tls_timeout", "tls_error", "aborted"

    bool operator==(const ProbeResult&) const = default;
};

// What App keeps of a result: ok exactly when there is a latency and TLS did not fail.
struct LatencySample {
    bool ok = false;
    std::optional<std::int64_t> latencyMs;  // only when ok

    bool operator==(const LatencySample&) const = default;
};
LatencySample latencySampleOf(const ProbeResult& result);

class NodeProber {
public:
    static constexpr base::Millis kTcpTimeout{3'000};
    static constexpr base::Millis kTlsTimeout{4'000};

    // Cancelling `jobToken` aborts the probe and closes its socket at once.
    static QCoro::Task<ProbeResult> probeNode(std::string server, std::int64_t port, CancelTokenPtr jobToken,
                                              std::vector<std::string> alpn,
                                              std::optional<std::string> serverName);

    // The scheduled task for one node: the probe, or "aborted" when the probe
    // outlived the job deadline by the stopwatch or the wall clock (a machine that slept).
    static QCoro::Task<ProbeResult> runNodeProbe(OutboundNode node, CancelTokenPtr jobToken);
    // "node|" nodeKey "|" the ALPN list joined by ",".
    static std::string jobKey(const OutboundNode& node);
    // runNodeProbe through a scheduler under the node's job key.
    static QCoro::Task<std::optional<ProbeResult>> scheduleNodeProbe(ProbeScheduler& scheduler,
                                                                     OutboundNode node, bool high,
                                                                     CancelTokenPtr token);

    // Where every probe gets its sockets; nullptr restores the real connector.
    static std::shared_ptr<ProbeConnector> connector();
    static void setConnector(std::shared_ptr<ProbeConnector> connector);
};

}  // namespace app
