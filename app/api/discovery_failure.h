#pragma once
#include <string>

namespace app {

enum class DiscoveryFailureReason { noNetwork, serverUnreachable, cloudflareBlocked, bitlyBlocked, githubBlocked, unknown };

const char* discoveryFailureReasonName(DiscoveryFailureReason reason);

struct DiscoveryFailure {
    DiscoveryFailureReason reason = DiscoveryFailureReason::unknown;
    std::string detail;
};

}  // namespace app
