/*
 * Stands in for the system under a provider: a test scripts the protocol and the settings outcome,
 * then reads back what the provider applied or cancelled. One mutex guards all of this state, and
 * the getters for the records return copies, so a caller can walk them while a provider thread
 * adds more.
 */
#include "platform/netext/fake_provider_system.h"

namespace platform::netext {

void FakeProviderSystem::setProtocolConfiguration(TunnelProviderProtocol protocol) {
    std::lock_guard lock(mutex_);
    protocol_ = std::move(protocol);
}

void FakeProviderSystem::setSettingsOutcome(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    settingsOutcome_ = std::move(error);
}

std::vector<std::optional<TunnelNetworkSettings>> FakeProviderSystem::appliedSettings() const {
    std::lock_guard lock(mutex_);
    return applied_;
}

std::vector<std::optional<Error>> FakeProviderSystem::cancels() const {
    std::lock_guard lock(mutex_);
    return cancels_;
}

int FakeProviderSystem::tunnelPeer() const {
    std::lock_guard lock(mutex_);
    return peer_.get();
}

TunnelProviderProtocol FakeProviderSystem::protocolConfiguration() const {
    std::lock_guard lock(mutex_);
    return protocol_;
}

void FakeProviderSystem::setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                                  SettingsCompletion completion) {
    std::optional<Error> outcome;
    {
        std::lock_guard lock(mutex_);
        // Copied, not moved out, so the same answer serves later calls until it is replaced.
        outcome = settingsOutcome_;
        if (!outcome) {
            applied_.push_back(std::move(settings));
            // The pair is made at the first accepted settings and kept, so later settings leave
            // both descriptors unchanged.
            if (!tunnel_.valid()) socketPair(tunnel_, peer_, nullptr);
        }
    }
    // Called after the lock is released: a completion that asks for tunnelFileDescriptor() would
    // otherwise deadlock on the mutex.
    completion(std::move(outcome));
}

int FakeProviderSystem::tunnelFileDescriptor() const {
    std::lock_guard lock(mutex_);
    return tunnel_.get();
}

void FakeProviderSystem::cancelTunnelWithError(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    cancels_.push_back(std::move(error));
}

}  // namespace platform::netext
