/*
 * Turns an encoded configuration into the one to start with: decoded, given its selector defaults,
 * reordered if asked, its rule sets made local, and encoded again. Text that does not decode comes
 * back unchanged.
 */
#include "app/vpn/config/prepare_tunnel_config.h"

#include "app/vpn/config/config_helper.h"
#include "app/vpn/config/selector_defaults.h"
#include "app/vpn/config/tunnel_config_codec.h"

namespace app {

QCoro::Task<std::string> prepareTunnelConfig(std::string encoded, bool global,
                                             std::optional<std::string> nodeChoice, ConnectReorder reorder) {
    base::Result<base::Json> decoded = decodeTunnelConfig(encoded);
    if (!decoded) co_return encoded;
    // An absent and an empty choice both become "auto" for the reorder.
    const std::string entry = nodeChoice && !nodeChoice->empty() ? *nodeChoice : "auto";
    // Shared ownership lets the reorder hold the configuration across its own waits.
    auto config = std::make_shared<base::Json>(std::move(decoded).value());
    applySelectorDefaults(*config, global, nodeChoice);
    base::Json current;
    std::shared_ptr<const base::Json> reordered;
    if (reorder) {
        try {
            auto reordering = reorder(config, entry);
            // If this throws, the pointer stays null and the configuration with its selector
            // defaults goes on.
            reordered = co_await std::move(reordering);
        } catch (const std::exception&) {
            // The configuration as it stood before the reorder.
        }
    }
    // The reorder's answer is its own object; the order kept, the one decoded goes on.
    if (reordered)
        current = *reordered;
    else
        current = std::move(*config);
    auto rewrite = ConfigHelper::rewriteLocalRuleSetsIn(std::move(current));
    const base::Json rewritten = co_await std::move(rewrite);
    co_return encodeTunnelConfig(rewritten);
}

}  // namespace app
