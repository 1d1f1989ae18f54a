/*
 * Stands the host bridge up against fakes so a test can drive it as the app does and inspect what
 * it did to the system. Calls go out on the core channel, through the headless engine's messenger,
 * into the bridge; replies and status events come back the same way. The log capture, the fake VPN
 * service, the scripted extension manager and the recording desktop show the side effects. A test
 * sets scripts and profiles first, then calls startBridge, because the bridge looks for a profile
 * as it starts.
 */
#pragma once
// A bridge on a headless engine's messenger, App's side of the channels, a
// temporary data root and bundle, a scripted system VPN service, a scripted
// extension manager and a recording desktop.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "host/host_bridge.h"
#include "platform/netext/fake_tunnel_service.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/sysext/scripted_extension_manager.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/event_channel.h"
#include "tests/host/recording_desktop.h"
#include "tests/support/wait.h"

namespace testsupport {

// The group and provider names come in pairs, one pair for each packaging: Sysex when the bundle
// embeds the system extension, Store when it does not. A profile with the other pair's provider is
// not adopted.
inline constexpr const char* kSysexGroup = "Q2XW8NM5RK.group.com.dravick.kestrune";
inline constexpr const char* kStoreGroup = "group.com.dravick.kestrune";
inline constexpr const char* kSysexProvider = "com.dravick.kestrune.direct.sluiceway";
inline constexpr const char* kStoreProvider = "com.dravick.kestrune.service";

class BridgeTest : public ::testing::Test {
protected:
    using MethodReply = platform::toolkit::MethodReply;
    using EncodableValue = platform::toolkit::EncodableValue;
    using VpnStatus = platform::netext::VpnStatus;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = std::filesystem::path(dir.path().toStdString());
        platform::setDataRoot(root / "data");
        // No default store is carried over from an earlier test, so an activation mark written by
        // one test is not read by the next.
        platform::setDefaultPreferenceStore(nullptr);
        auto manager = std::make_unique<platform::sysext::ScriptedExtensionManager>();
        // The pointer is taken before the move below, which leaves the unique_ptr empty; the
        // shared slot owns the manager from then on.
        extensions = manager.get();
        extensions->setScript(script(platform::sysext::ActivationResult::Completed));
        platform::sysext::ExtensionManager::installShared(std::move(manager));
        bundle.root = root / "bundle";
        bundle.identifier = "com.dravick.kestrune.direct";
        setSystemExtensionEmbedded(true);
    }
    // The bridge goes first, while the manager, store and data root it may use are still in place.
    // After this, the extensions pointer must not be used.
    void TearDown() override {
        bridge.reset();
        platform::sysext::ExtensionManager::installShared(nullptr);
        platform::setDefaultPreferenceStore(nullptr);
        platform::setDataRoot({});
    }

    using Script = platform::sysext::ScriptedExtensionManager::Script;
    // An empty result with no error leaves the request pending until the test calls finish on the
    // manager; a result or an error ends it without that call.
    static Script script(std::optional<platform::sysext::ActivationResult> result, bool needsApproval = false,
                         std::optional<platform::sysext::ActivationError> error = std::nullopt) {
        Script s;
        s.result = result;
        s.needsApproval = needsApproval;
        s.error = std::move(error);
        return s;
    }

    // Switches the packaging by creating or deleting the bundle on disk. Tests that switch midway
    // call startBridge again before they check the answers.
    void setSystemExtensionEmbedded(bool embedded) {
        if (embedded)
            std::filesystem::create_directories(bundle.systemExtensionPath());
        else
            std::filesystem::remove_all(bundle.root);
    }

    std::string addProfile(const std::string& provider, VpnStatus status,
                           base::Json providerConfiguration = nullptr) {
        platform::netext::Profile p;
        p.localizedDescription = "Kestrune";
        p.enabled = true;
        p.protocol =
            platform::netext::TunnelProviderProtocol{provider, "Kestrune", std::move(providerConfiguration)};
        // Assumes the save succeeds: a failure scripted with failNext for it would leave no value
        // to dereference.
        std::string id = tunnels->system().save(p).value->id;
        if (status != VpnStatus::Disconnected) tunnels->system().setStatus(id, status);
        return id;
    }

    // Starts the bridge and waits for its look for an existing profile.
    void startBridge() {
        // Old lines must go first, or the wait below would be met by the "at startup" line of an
        // earlier bridge. Found, not found and load failure each log a line with that text, so the
        // wait ends in all three cases.
        logs.clear();
        // On a restart the new bridge is built before the assignment destroys the old one; setup
        // comes after, so the two are not registered on the messenger together.
        bridge = std::make_unique<host::HostBridge>(bundle, tunnels, desktop.desktop());
        bridge->setup(engine.messenger());
        ASSERT_TRUE(testsupport::waitUntil([&] { return logs.contains("at startup"); }));
    }

    MethodReply call(const std::string& method, EncodableValue arguments = {}) {
        return testsupport::run(core.invoke(method, std::move(arguments)));
    }

    // A call whose answer comes later: filled in when it arrives.
    std::shared_ptr<std::optional<MethodReply>> callLater(
        const std::string& method, EncodableValue arguments = {},
        base::Millis limit = platform::toolkit::kDefaultCallLimit) {
        // The callback shares ownership of the slot, so a reply that arrives after the test has
        // dropped its pointer still has somewhere to go.
        auto reply = std::make_shared<std::optional<MethodReply>>();
        core.invokeMethod(
            method, std::move(arguments), [reply](const MethodReply& r) { *reply = r; }, limit);
        return reply;
    }
    // As App asks: a start may wait for the user's approval longer than other calls.
    std::shared_ptr<std::optional<MethodReply>> startLater(const std::string& config) {
        // Ten minutes is longer than the host's own 300 s approval limit, so the host's error
        // arrives before the channel gives up.
        return callLater("startOstrel", platform::toolkit::EncodableMap{{"config", config}},
                         std::chrono::minutes(10));
    }

    std::shared_ptr<platform::PreferenceStore> suite(const char* group = kSysexGroup) {
        return platform::PreferenceStore::openSuite(group).value();
    }

    // Declared first and so destroyed last, after the members that may have files open in it.
    QTemporaryDir dir;
    std::filesystem::path root;
    host::MainBundle bundle;
    base::LogCapture logs;
    RecordingDesktop desktop;
    platform::sysext::ScriptedExtensionManager* extensions = nullptr;
    std::shared_ptr<platform::netext::FakeTunnelService> tunnels =
        std::make_shared<platform::netext::FakeTunnelService>();
    // Must stay above the two channels, which keep a pointer to its messenger.
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Headless};
    platform::toolkit::MethodChannel core{&engine.appMessenger(), "com.dravick.kestrune/core"};
    platform::toolkit::EventChannel status{&engine.appMessenger(), "com.dravick.kestrune/status"};
    std::unique_ptr<host::HostBridge> bridge;
};

// App's side of the status stream: every "data" text in order.
struct StatusListener {
    // Holds fewer entries than events when an event has no text under "data".
    std::vector<std::string> texts;
    std::vector<platform::toolkit::EncodableValue> events;
    platform::toolkit::EventSubscription subscription;
    void listen(const platform::toolkit::EventChannel& channel) {
        // The callback captures this, so a listener must stay at its address while subscribed. The
        // event is stored before its text: once texts has n entries, the matching events are there
        // too.
        subscription = channel.listen({}, {.onEvent = [this](const platform::toolkit::EncodableValue& event) {
                                          events.push_back(event);
                                          if (const auto* data = event.find("data"))
                                              if (const auto* text = data->getIf<std::string>())
                                                  texts.push_back(*text);
                                      }});
    }
};

}  // namespace testsupport
