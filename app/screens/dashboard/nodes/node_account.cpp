/*
 * Runs a latency probe over a server list, through the prober handed in or, when that is empty,
 * through probeServers with its 64-bit times narrowed to int for the report.
 */
#include "app/screens/dashboard/nodes/node_account.h"

#include "app/screens/dashboard/nodes/server_probe.h"
#include "app/vpn/latency/server_latency_test.h"

namespace app {

QCoro::Task<void> probeServerList(std::vector<base::Json> servers, CancelTokenPtr token,
                                  ServerProbeReport report, ServerProber prober) {
    if (prober) {
        co_await prober(std::move(servers), std::move(token), std::move(report));
        co_return;
    }
    // A named handler: g++ 12 destroys a capturing lambda built inside a co_await twice.
    ServerLatencyHandler onResult = [report = std::move(report)](const base::Json& server,
                                                                 std::optional<std::int64_t> ms) {
        // A server without a time is still reported, with the latency left empty and not as 0.
        std::optional<int> latency;
        if (ms) latency = static_cast<int>(*ms);
        report(server, latency);
    };
    co_await probeServers(std::move(servers), std::move(token), std::move(onResult));
}

}  // namespace app
