#include "app/vpn/config/prepare_tunnel_config.h"

#include "app/vpn/config/config_helper.h"
#include "app/vpn/config/selector_defaults.h"

namespace app {

QCoro::Task<std::string> prepareTunnelConfig(std::string encoded, bool global, std::optional<std::string> nodeChoice,
                                             ConnectReorder reorder) {
    const std::string entry = nodeChoice && !nodeChoice->empty() ? *nodeChoice : "auto";
    std::string config = rewriteSelectorDefaults(encoded, global, nodeChoice);
    if (reorder) {
        try {
            config = co_await reorder(config, entry);
        } catch (const std::exception&) {
            // The configuration as it stood before the reorder.
        }
    }
    co_return co_await ConfigHelper::rewriteLocalRuleSets(config);
}

}  // namespace app
