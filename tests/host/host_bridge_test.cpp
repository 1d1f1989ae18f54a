/*
 * Drives the bridge's method channel and status stream and checks the answers the app gets. Most
 * tests start the bridge, make a call or change the fake VPN service, then compare the reply, the
 * log and the events. Events arrive asynchronously, so tests wait for a count of texts before
 * reading them. When the order of adding a profile, scripting a failure and starting the bridge
 * differs between tests, that order is what decides whether startup or a later query sees it.
 */
#include <fstream>

#include "tests/host/bridge_fixture.h"

namespace {

using namespace platform::toolkit;
namespace fs = std::filesystem;
using platform::netext::VpnStatus;
using testsupport::BridgeTest;
using testsupport::kSysexGroup;
using testsupport::kSysexProvider;
using testsupport::StatusListener;

TEST_F(BridgeTest, PermissionsAreGranted) {
    startBridge();
    for (const char* method : {"checkOstrelPermission", "requestOstrelPermission"}) {
        const MethodReply reply = call(method);
        ASSERT_TRUE(reply.isSuccess()) << method;
        EXPECT_EQ(reply.value(), EncodableValue(true)) << method;
    }
}

// The channel is derived from what is on disk when a bridge starts: the same fixture answers
// "direct" with the extension folder present and "appstore" after it is removed and the bridge
// restarted.
TEST_F(BridgeTest, DistributionChannelFollowsTheEmbeddedExtension) {
    startBridge();
    EXPECT_EQ(call("getDistributionChannel").value(), EncodableValue("direct"));
    EXPECT_TRUE(logs.contains("tunnel packaging: system extension"));

    setSystemExtensionEmbedded(false);
    startBridge();
    EXPECT_EQ(call("getDistributionChannel").value(), EncodableValue("appstore"));
    EXPECT_TRUE(logs.contains("tunnel packaging: app extension"));
}

TEST_F(BridgeTest, PathsLieInThePackagingsGroupContainer) {
    startBridge();
    const MethodReply log = call("getLogFilePath");
    ASSERT_TRUE(log.isSuccess()) << log.debugString();
    const fs::path logPath = *log.value().getIf<std::string>();
    EXPECT_EQ(logPath.filename(), "debug.log");
    // The container folder carries the group's name, so this also proves which packaging's group
    // was chosen.
    EXPECT_EQ(logPath.parent_path().filename(), kSysexGroup);
    EXPECT_FALSE(fs::exists(logPath));  // the file need not exist

    const MethodReply rules = call("getRuleSetDir");
    ASSERT_TRUE(rules.isSuccess()) << rules.debugString();
    const fs::path rulesPath = *rules.value().getIf<std::string>();
    EXPECT_EQ(rulesPath, logPath.parent_path() / "working" / "rules");
    // Asking for the rule-set folder creates it, parents included, whereas asking for the log path
    // above leaves the file absent.
    EXPECT_TRUE(fs::is_directory(rulesPath));

    setSystemExtensionEmbedded(false);
    startBridge();
    const fs::path storeLog = *call("getLogFilePath").value().getIf<std::string>();
    EXPECT_EQ(storeLog.parent_path().filename(), "group.com.dravick.kestrune");
}

// The two methods report the same failure differently: the log path is an error, the rule-set
// folder a successful null. A caller of the second has to test for null.
TEST_F(BridgeTest, NoContainerAnswersNoAppGroupAndNoRuleSetDir) {
    // A data root that is a file: no container can be made under it.
    std::ofstream(root / "blocked") << "x";
    platform::setDataRoot(root / "blocked");
    startBridge();
    const MethodReply log = call("getLogFilePath");
    ASSERT_TRUE(log.isError());
    EXPECT_EQ(log.error(), (MethodError{"NO_APP_GROUP", "Failed to get App Group container", {}}));
    const MethodReply rules = call("getRuleSetDir");
    ASSERT_TRUE(rules.isSuccess());
    EXPECT_TRUE(rules.value().isNull());
}

TEST_F(BridgeTest, RuleSetDirThatCannotBeCreatedIsLoggedAndNull) {
    startBridge();
    // The log path is used to find the container. The plain file written at "working" then blocks
    // the creation of "working/rules", while the container itself stays usable.
    const fs::path working =
        fs::path(*call("getLogFilePath").value().getIf<std::string>()).parent_path() / "working";
    std::ofstream(working) << "not a folder";
    const MethodReply rules = call("getRuleSetDir");
    ASSERT_TRUE(rules.isSuccess());
    EXPECT_TRUE(rules.value().isNull());
    EXPECT_TRUE(logs.contains("getRuleSetDir: failed to create " + (working / "rules").string() + ": "));
}

TEST_F(BridgeTest, StartWithoutAConfigurationTextIsInvalid) {
    startBridge();
    // In order: no arguments, a list instead of a map, a value that is not text, a wrong key, and
    // the bare text without a map around it.
    const EncodableValue wrong[] = {
        EncodableValue(),
        EncodableValue(EncodableList{EncodableValue("config")}),
        EncodableValue(EncodableMap{{"config", 5}}),
        EncodableValue(EncodableMap{{"configuration", "{}"}}),
        EncodableValue("{}"),
    };
    for (const auto& arguments : wrong) {
        const MethodReply reply = call("startOstrel", arguments);
        ASSERT_TRUE(reply.isError()) << arguments.debugString();
        EXPECT_EQ(reply.error(), (MethodError{"INVALID_ARGS", "Configuration is required", {}}));
    }
    // An empty text passes the channel's check.
    const MethodReply empty = call("startOstrel", EncodableMap{{"config", ""}});
    // Just the argument check is pinned down here; whether the start then succeeds with an empty
    // text is left open.
    EXPECT_FALSE(empty.isError() && empty.error().code == "INVALID_ARGS") << empty.debugString();
}

// Method names match exactly: "CheckOstrelPermission" differs from a supported name by its first
// letter alone, and the empty name is refused in the same way.
TEST_F(BridgeTest, OtherMethodsAreNotImplemented) {
    startBridge();
    for (const char* method : {"selectOutbound", "getOstrelLogs", "CheckOstrelPermission", ""}) {
        EXPECT_TRUE(
            call(method, EncodableMap{{"groupTag", "Proxy"}, {"outboundTag", "auto"}}).isNotImplemented())
            << method;
    }
}

// Destroying the bridge must take its handler off the messenger, so a late call gets an answer
// instead of reaching a dead object.
TEST_F(BridgeTest, CallsAfterTheBridgeIsGoneAreNotImplemented) {
    startBridge();
    bridge.reset();
    EXPECT_TRUE(call("checkOstrelPermission").isNotImplemented());
}

TEST_F(BridgeTest, StatusStreamFollowsTheAdoptedConnection) {
    // The profile is added before the start, so startup adopts it and the stream has a status to
    // send as soon as the app listens.
    const std::string id = addProfile(kSysexProvider, VpnStatus::Connected);
    startBridge();
    EXPECT_TRUE(logs.contains("Found existing service configuration at startup, syncing status"));
    ASSERT_TRUE(bridge->vpnManager());
    EXPECT_EQ(bridge->vpnManager()->id, id);

    StatusListener app;
    app.listen(status);
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 1; }));
    // Compares the whole event, so an added or renamed key would fail here, not just a changed
    // text.
    EXPECT_EQ(app.events[0], EncodableValue(EncodableMap{{"type", "status"}, {"data", "STARTED"}}));

    // Reasserting shares STARTING with Connecting. The value 9 stands outside the named statuses
    // and must give UNKNOWN; Invalid comes last so that the second listener below has a distinct
    // status to receive.
    const std::pair<VpnStatus, const char*> script[] = {
        {VpnStatus::Disconnecting, "STOPPING"}, {VpnStatus::Disconnected, "STOPPED"},
        {VpnStatus::Connecting, "STARTING"},    {VpnStatus::Reasserting, "STARTING"},
        {VpnStatus::Connected, "STARTED"},      {static_cast<VpnStatus>(9), "UNKNOWN"},
        {VpnStatus::Invalid, "INVALID"},
    };
    std::vector<std::string> expected{"STARTED"};
    for (const auto& [value, text] : script) {
        tunnels->system().setStatus(id, value);
        expected.push_back(text);
        // Waiting after each change ties a missing event to the status that caused it, before the
        // next one is set.
        ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == expected.size(); })) << text;
    }
    EXPECT_EQ(app.texts, expected);

    // A second listener takes the stream over and gets the current status at once.
    StatusListener later;
    later.listen(status);
    ASSERT_TRUE(testsupport::waitUntil([&] { return later.texts.size() == 1; }));
    // A new listener gets the present status alone, not the seven changes before it.
    EXPECT_EQ(later.texts[0], "INVALID");
}

// The query and the stream treat an unnamed status differently: for 7 the reply is STOPPED while
// the event says UNKNOWN.
TEST_F(BridgeTest, UnknownStatusIsStoppedForTheQuery) {
    const std::string id = addProfile(kSysexProvider, VpnStatus::Connected);
    startBridge();
    StatusListener app;
    app.listen(status);
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 1; }));
    tunnels->system().setStatus(id, static_cast<VpnStatus>(7));
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 2; }));
    EXPECT_EQ(app.texts[1], "UNKNOWN");

    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STOPPED"));
    // The query sends the status too.
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 3; }));
    EXPECT_EQ(app.texts[2], "UNKNOWN");
}

TEST_F(BridgeTest, NothingIsSentWithoutAProfile) {
    // A connected profile makes the test strict: adopting it by mistake would give STARTED instead
    // of STOPPED.
    addProfile("com.dravick.kestrune.service", VpnStatus::Connected);  // the other packaging's
    startBridge();
    EXPECT_TRUE(logs.contains("No existing service configuration found at startup"));
    StatusListener app;
    app.listen(status);
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STOPPED"));
    // An event that must not come cannot be waited for. This extra call gives a wrongly sent one
    // time to arrive before the check.
    EXPECT_EQ(call("checkOstrelPermission").value(), EncodableValue(true));  // one more round trip
    EXPECT_TRUE(app.events.empty());
    EXPECT_FALSE(bridge->vpnManager());
}

// The app listens while there is no profile, so the query both adopts the new one and produces the
// first event. The later change to Connected arrives without another query, which shows that the
// bridge now follows the connection.
TEST_F(BridgeTest, StatusQueryAdoptsAProfileCreatedLater) {
    startBridge();
    StatusListener app;
    app.listen(status);
    const std::string id = addProfile(kSysexProvider, VpnStatus::Connecting);
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STARTING"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 1; }));
    tunnels->system().setStatus(id, VpnStatus::Connected);
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 2; }));
    EXPECT_EQ(app.texts, (std::vector<std::string>{"STARTING", "STARTED"}));

    // The profile vanishes: the bridge forgets it and stops following it.
    tunnels->system().profiles().clear();
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STOPPED"));
    EXPECT_FALSE(bridge->vpnManager());
    // A change to the forgotten profile must not reach the stream: the count stays at 2 after one
    // more call.
    tunnels->system().setStatus(id, VpnStatus::Disconnected);
    EXPECT_EQ(call("checkOstrelPermission").value(), EncodableValue(true));
    EXPECT_EQ(app.texts.size(), 2u);
}

// Checks through the channel that the query runs the stale check with the status of the adopted
// profile. The profile exists before the start; the cases then change its status and the stored
// text.
TEST_F(BridgeTest, StatusQueryClearsOnlyAStaleTransitionalStatus) {
    const std::string id = addProfile(kSysexProvider, VpnStatus::Disconnected);
    startBridge();
    auto defaults = platform::PreferenceStore::openSuite(kSysexGroup).value();
    struct Case {
        VpnStatus status;
        const char* stored;
        bool kept;
    };
    const Case cases[] = {
        {VpnStatus::Disconnected, "STARTING", false},
        {VpnStatus::Invalid, "STOPPING", false},
        {VpnStatus::Disconnected, "STARTED", true},
        {VpnStatus::Connecting, "STARTING", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        tunnels->system().setStatus(id, c.status);
        ASSERT_TRUE(defaults->setText(host::HostBridge::kStatusKey, c.stored));
        // Cleared after the setup of the case, so a "Clearing" line found below comes from this
        // query.
        logs.clear();
        call("getOstrelStatus");
        EXPECT_EQ(defaults->getText(host::HostBridge::kStatusKey).has_value(), c.kept);
        EXPECT_EQ(logs.contains(std::string("Clearing stale status: ") + c.stored), !c.kept);
    }
}

TEST_F(BridgeTest, StatusQueryThatCannotLoadAnswersStopped) {
    startBridge();
    // Scripted after the start, because startup loads the profiles too and would use up the one
    // failure.
    tunnels->system().failNext(platform::netext::FakeOperation::LoadAll, {"netextd", 4, "link closed"});
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STOPPED"));
    EXPECT_TRUE(logs.contains("Error loading preferences for status: link closed"));
}

TEST_F(BridgeTest, LaunchLoadFailureIsLogged) {
    // Scripted before the start, so the load at startup is the one that fails. startBridge still
    // returns, since the error line also contains "at startup".
    tunnels->system().failNext(platform::netext::FakeOperation::LoadAll, {"netextd", 4, "link closed"});
    startBridge();
    EXPECT_TRUE(logs.contains("Error loading service configurations at startup: link closed"));
}

}  // namespace
