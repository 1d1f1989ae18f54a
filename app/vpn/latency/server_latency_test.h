#pragma once
// How long a plain TCP connection to each server's host on port 443 takes from
// the current network, reported per server as soon as it is known. The
// measurements go through the shared probe scheduler at low priority, so they
// count against its limit together with the node probes, and servers with the
// same host share one measurement. Nothing is ever sent on a connection.
//
//   co_await app::probeServers(servers, token, [](const base::Json& server, std::optional<std::int64_t> ms) {
//   ... });
#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/vpn/probe/cancel_token.h"
#include "base/json.h"
#include "base/timers.h"

namespace app {

class ProbeScheduler;

inline constexpr std::uint16_t kServerLatencyPort = 443;
inline constexpr base::Millis kServerConnectTimeout{4000};

using ServerLatencyHandler = std::function<void(const base::Json& server, std::optional<std::int64_t> ms)>;

// The first server of each country, then the second of each, and so on; the
// countries in order of first occurrence ("" for a server without one).
std::vector<base::Json> orderServersRoundRobin(const std::vector<base::Json>& servers);

// The lower-case zone, ".", and the server domain; else "addr"; else "".
std::string serverProbeHost(const base::Json& server);

// Milliseconds until the connection stood, or none (refused, 4 s without an
// answer, aborted). `scheduler`: nullptr is the shared one.
QCoro::Task<std::optional<std::int64_t>> probeServerLatency(std::string host, CancelTokenPtr token,
                                                            ProbeScheduler* scheduler = nullptr);

// Completes when every server has been measured or given up. `onResult` runs
// once per server, in completion order, and only while `token` is not cancelled.
QCoro::Task<void> probeServers(std::vector<base::Json> servers, CancelTokenPtr token,
                               ServerLatencyHandler onResult, ProbeScheduler* scheduler = nullptr);

}  // namespace app
