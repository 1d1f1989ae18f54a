/*
 * Forwards a provider's calls to the attached ProviderSystem, and gives each a fixed result while
 * none is attached: an empty protocol, an error, -1 or, for a cancel, nothing.
 */
#include "platform/netext/tunnel_provider.h"

#include <future>
#include <memory>

namespace platform::netext {

namespace {
Error detached() { return serviceError(kConnectionFailed, "The provider is not attached to the system"); }
}  // namespace

TunnelProviderProtocol TunnelProvider::protocolConfiguration() const {
    return system_ ? system_->protocolConfiguration() : TunnelProviderProtocol{};
}

void TunnelProvider::setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                              ProviderSystem::SettingsCompletion completion) {
    if (!system_) {
        completion(detached());
        return;
    }
    system_->setTunnelNetworkSettings(std::move(settings), std::move(completion));
}

std::optional<Error> TunnelProvider::applyTunnelNetworkSettings(
    std::optional<TunnelNetworkSettings> settings) {
    // std::function needs a copyable callable and std::promise cannot be copied, so the completion
    // holds it through a shared pointer.
    auto answer = std::make_shared<std::promise<std::optional<Error>>>();
    auto future = answer->get_future();
    setTunnelNetworkSettings(std::move(settings),
                             [answer](std::optional<Error> e) { answer->set_value(std::move(e)); });
    // With no system attached the completion has already run and this returns at once; otherwise
    // it waits for the thread that delivers the answer.
    return future.get();
}

int TunnelProvider::tunnelFileDescriptor() const { return system_ ? system_->tunnelFileDescriptor() : -1; }

void TunnelProvider::cancelTunnelWithError(std::optional<Error> error) {
    if (system_) system_->cancelTunnelWithError(std::move(error));
}

}  // namespace platform::netext
