// The extension-side fake with a provider that blocks on its settings, as the
// real extension does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/netext/fake_provider_system.h"

namespace {

using namespace platform::netext;
using base::Json;

// Passes the outcome of its settings straight to the completion, so the result of a start is
// exactly what the system answered to the settings.
class SettingsProvider : public TunnelProvider {
public:
    void startTunnel(Json, StartCompletion completion) override {
        TunnelNetworkSettings s;
        s.mtu = 1280;
        completion(applyTunnelNetworkSettings(s));
    }
    void stopTunnel(StopReason, Done completion) override { completion(); }
};

TEST(NetextProviderFake, AnswersSettingsAsScriptedAndHandsOutADescriptor) {
    FakeProviderSystem system;
    SettingsProvider provider;
    provider.attach(&system);
    system.setProtocolConfiguration({"b.id", "Kestrune", Json{{"config", "x"}}});
    EXPECT_EQ(provider.protocolConfiguration().providerConfiguration, (Json{{"config", "x"}}));

    system.setSettingsOutcome(Error{"d", 5, "refused"});
    std::optional<Error> refused;
    provider.startTunnel(Json::object(), [&](std::optional<Error> e) { refused = std::move(e); });
    EXPECT_EQ(refused, (Error{"d", 5, "refused"}));
    // No descriptor is handed out while no settings have been accepted.
    EXPECT_EQ(provider.tunnelFileDescriptor(), -1);

    system.setSettingsOutcome(std::nullopt);
    // Starts out holding an error, so an empty value after the join proves that the completion ran
    // and reported success.
    std::optional<Error> accepted = Error{};
    // The start runs on a thread of its own, where it may block on its settings. The join comes
    // before accepted is read, so the two threads never touch it together.
    std::thread entry([&] {
        provider.startTunnel(Json::object(), [&](std::optional<Error> e) { accepted = std::move(e); });
    });
    entry.join();
    EXPECT_FALSE(accepted);
    // One entry after two starts: refused settings are not recorded as applied.
    ASSERT_EQ(system.appliedSettings().size(), 1u);
    EXPECT_EQ(system.appliedSettings()[0]->mtu, 1280);
    ASSERT_GE(provider.tunnelFileDescriptor(), 0);
    ASSERT_EQ(::write(provider.tunnelFileDescriptor(), "p", 1), 1);
    char byte = 0;
    ASSERT_EQ(::read(system.tunnelPeer(), &byte, 1), 1);
    EXPECT_EQ(byte, 'p');

    provider.cancelTunnelWithError(Error{"d", 2, "gone"});
    EXPECT_EQ(system.cancels(), (std::vector<std::optional<Error>>{Error{"d", 2, "gone"}}));
}

TEST(NetextProviderFake, AnUnattachedProviderGetsErrorsNotHangs) {
    SettingsProvider provider;
    // Nothing was attached, so there is no system to wait for; the call must return an error at
    // once.
    EXPECT_EQ(provider.applyTunnelNetworkSettings(std::nullopt)->code, kConnectionFailed);
    EXPECT_EQ(provider.tunnelFileDescriptor(), -1);
}

}  // namespace
