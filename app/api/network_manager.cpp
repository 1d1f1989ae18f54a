#include "app/api/network_manager.h"

#include "base/log.h"

#include <memory>

namespace app {

const char* discoveryFailureReasonName(DiscoveryFailureReason reason) {
    switch (reason) {
        case DiscoveryFailureReason::noNetwork: return "noNetwork";
        case DiscoveryFailureReason::serverUnreachable: return "serverUnreachable";
        case DiscoveryFailureReason::cloudflareBlocked: return "cloudflareBlocked";
        case DiscoveryFailureReason::bitlyBlocked: return "bitlyBlocked";
        case DiscoveryFailureReason::githubBlocked: return "githubBlocked";
        case DiscoveryFailureReason::unknown: return "unknown";
    }
    return "unknown";
}

namespace {
std::unique_ptr<NetworkManager>& slot() {
    static std::unique_ptr<NetworkManager> manager;
    return manager;
}
}  // namespace

NetworkManager& NetworkManager::instance() {
    if (!slot()) slot().reset(new NetworkManager());
    return *slot();
}

void NetworkManager::resetInstance() { slot().reset(); }

void NetworkManager::setBaseUrl(std::optional<std::string> url) {
    if (baseUrl_ == url) return;
    baseUrl_ = std::move(url);
    emit baseUrlChanged();
}

void NetworkManager::recordFailure(DiscoveryFailureReason reason, const std::string& detail) {
    lastFailure_ = DiscoveryFailure{reason, detail};
    logNetwork(std::string("failure ") + discoveryFailureReasonName(reason) + ": " + detail);
}

void NetworkManager::logNetwork(const std::string& line) {
    networkLog_.push_back(line);
    while (networkLog_.size() > 500) networkLog_.pop_front();
    base::logInfo("NetworkManager", line);
}

}  // namespace app
