#include "app/screens/dashboard/nodes/node_account.h"
#include "app/screens/dashboard/nodes/server_probe.h"

namespace app {

namespace {
NodeAccountLookup& accountLookup() {
    static NodeAccountLookup lookup;
    return lookup;
}
ServerProber& prober() {
    static ServerProber installed;
    return installed;
}
}  // namespace

void setNodeAccountLookup(NodeAccountLookup lookup) { accountLookup() = std::move(lookup); }

NodeAccount* findNodeAccount(const QObject* context) {
    const NodeAccountLookup& lookup = accountLookup();
    return lookup ? lookup(context) : nullptr;
}

void setServerProber(ServerProber installed) { prober() = std::move(installed); }

QCoro::Task<void> probeServerList(std::vector<base::Json> servers, CancelTokenPtr token, ServerProbeReport report) {
    const ServerProber run = prober();
    if (!run) co_return;
    co_await run(std::move(servers), std::move(token), std::move(report));
}

}  // namespace app
