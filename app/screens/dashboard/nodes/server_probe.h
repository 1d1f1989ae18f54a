#pragma once
// The reachability test over a list of servers: each server's TCP connect time
// in whole milliseconds, or none, reported one at a time on the UI loop until
// the token is cancelled. The TCP latency test unless the dashboard's services
// carry another prober (tests script one).
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "app/vpn/probe/cancel_token.h"
#include "base/json.h"

namespace app {

using ServerProbeReport = std::function<void(const base::Json& server, std::optional<int> latencyMs)>;
using ServerProber = std::function<QCoro::Task<void>(std::vector<base::Json> servers, CancelTokenPtr token,
                                                     ServerProbeReport report)>;

// `prober` unset: the TCP latency test.
QCoro::Task<void> probeServerList(std::vector<base::Json> servers, CancelTokenPtr token,
                                  ServerProbeReport report, ServerProber prober = ServerProber());

}  // namespace app
