#pragma once
#include <optional>
#include <string>

namespace app {

enum class DiscoveryFailureReason {
    noNetwork,
    serverUnreachable,
    cloudflareBlocked,
    bitlyBlocked,
    githubBlocked,
    unknown
};

const char* discoveryFailureReasonName(DiscoveryFailureReason reason);
// "DiscoveryFailureReason.noNetwork"
std::string discoveryFailureReasonText(DiscoveryFailureReason reason);

struct DiscoveryFailure {
    DiscoveryFailureReason reason = DiscoveryFailureReason::unknown;
    std::optional<std::string> detail;
};

// "DiscoveryFailure(reason: DiscoveryFailureReason.noNetwork, detail: null)"
std::string discoveryFailureText(const DiscoveryFailure& failure);

}  // namespace app
