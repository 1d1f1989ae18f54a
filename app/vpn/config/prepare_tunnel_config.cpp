#include "app/vpn/config/prepare_tunnel_config.h"

#include "app/vpn/config/config_helper.h"
#include "app/vpn/config/selector_defaults.h"

namespace app {

namespace {
ConnectReorder& connectReorder() {
    static ConnectReorder reorder;
    return reorder;
}
}  // namespace

void setConnectReorder(ConnectReorder reorder) { connectReorder() = std::move(reorder); }

QCoro::Task<std::string> prepareTunnelConfig(std::string encoded, bool global, std::optional<std::string> nodeChoice) {
    const std::string entry = nodeChoice && !nodeChoice->empty() ? *nodeChoice : "auto";
    std::string config = rewriteSelectorDefaults(encoded, global, nodeChoice);
    if (const ConnectReorder reorder = connectReorder()) {
        try {
            config = co_await reorder(config, entry);
        } catch (const std::exception&) {
            // The configuration as it stood before the reorder.
        }
    }
    co_return co_await ConfigHelper::rewriteLocalRuleSets(config);
}

}  // namespace app
