#pragma once
#include <optional>
#include <string>

namespace app {

class AppLocalizations;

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

// What the user is told of a failed discovery, with the support address in it.
std::string discoveryFailureHint(DiscoveryFailureReason reason, const AppLocalizations& l10n);

// "DiscoveryFailure(reason: DiscoveryFailureReason.noNetwork, detail: null)"
std::string discoveryFailureText(const DiscoveryFailure& failure);

}  // namespace app
