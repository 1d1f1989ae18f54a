// A connect from end to end with the real processes: App's calls on the core
// channel reach HostBridge, netextd launches Sluiceway, which runs the
// stand-in core; the status comes back on the status channel and the
// extension's log reaches App's "debug.log" through the host's relay.
#include <gtest/gtest.h>

#include <csignal>

#include "kestrune/settings.h"
#include "tests/e2e/e2e_host.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using platform::toolkit::EncodableMap;
using platform::toolkit::EncodableValue;

class ConnectTest : public ::testing::Test {
protected:
    void SetUp() override { host = std::make_unique<e2e::Host>(system); }
    void TearDown() override {
        // A tunnel left up ends with netextd, which the system ends.
        host.reset();
    }

    // startOstrel up to "STARTED", with the answer true.
    void connect(const std::string& config) {
        const std::size_t from = host->statuses().size();
        host->startOstrel(config);
        ASSERT_TRUE(host->waitForStatus("STARTED", from)) << statusText();
        EXPECT_TRUE(host->statusesInclude({"STARTING", "STARTED"}, from)) << statusText();
        ASSERT_TRUE(testsupport::waitUntil([&] { return host->startReply.has_value(); }));
        EXPECT_EQ(host->startReply->value(), EncodableValue(true)) << host->startReply->debugString();
    }
    void disconnect() {
        const std::size_t from = host->statuses().size();
        EXPECT_EQ(host->call("stopOstrel").value(), EncodableValue(true));
        ASSERT_TRUE(host->waitForStatus("STOPPED", from)) << statusText();
        EXPECT_TRUE(host->statusesInclude({"STOPPING", "STOPPED"}, from)) << statusText();
    }

    std::size_t logLinesEndingWith(const std::string& end) const {
        std::size_t n = 0;
        for (const auto& line : system.hostLogLines()) n += line.ends_with(end) ? 1 : 0;
        return n;
    }
    std::size_t logLinesHolding(const std::string& fragment) const {
        std::size_t n = 0;
        for (const auto& line : system.hostLogLines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    // The extension's lines reach App's log about a second after it writes them.
    bool relayed(const std::function<bool()>& done) { return testsupport::waitUntil(done, 3s); }

    std::string statusText() const {
        std::string text;
        for (const auto& s : host->statuses()) text += s + " ";
        return text;
    }

    e2e::System system;
    std::unique_ptr<e2e::Host> host;
};

TEST_F(ConnectTest, ConnectsRelaysTheExtensionsLogAndStops) {
    connect(e2e::tunnelConfig());
    const auto extension = host->extensionPid();
    ASSERT_TRUE(extension) << "netextd runs Sluiceway for the tunnel";
    EXPECT_EQ(host->call("getOstrelStatus").value(), EncodableValue("STARTED"));

    ASSERT_TRUE(relayed([&] {
        return logLinesEndingWith(e2e::extensionVersionLineEnd()) == 1 &&
               logLinesHolding("Service started successfully after 1 attempt(s)") == 1;
    })) << system.hostLogText();
    // App reads the log where the host appends it.
    EXPECT_EQ(host->call("getLogFilePath").value(), EncodableValue(system.hostLog().string()));
    const auto lines = system.hostLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().ends_with(e2e::extensionVersionLineEnd()))
        << "the extension's first line comes first";

    disconnect();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !e2e::childNamed(host->tunnels().servicePid(), "Sluiceway");
    })) << "the extension process ends with the session";
    EXPECT_EQ(logLinesHolding("Tunnel stopped"), 0u) << "a clean stop gives no reason line";
}

TEST_F(ConnectTest, ASecondConnectRelaysTheSecondRunFromItsFirstLine) {
    connect(e2e::tunnelConfig());
    ASSERT_TRUE(relayed([&] { return logLinesHolding("Service started successfully") == 1; }));
    disconnect();

    connect(e2e::tunnelConfig({{"x_run", 2}}));
    ASSERT_TRUE(relayed([&] {
        return logLinesEndingWith(e2e::extensionVersionLineEnd()) == 2 &&
               logLinesHolding("Service started successfully") == 2;
    })) << system.hostLogText();
    disconnect();
}

TEST_F(ConnectTest, AKilledExtensionEndsStoppedWithTheReason) {
    connect(e2e::tunnelConfig());
    const auto extension = host->extensionPid();
    ASSERT_TRUE(extension);
    ASSERT_TRUE(relayed([&] { return logLinesHolding("Service started successfully") == 1; }));

    const std::size_t from = host->statuses().size();
    ASSERT_EQ(::kill(*extension, SIGKILL), 0);
    ASSERT_TRUE(host->waitForStatus("STOPPED", from)) << statusText();
    ASSERT_TRUE(relayed([&] { return logLinesHolding("Tunnel stopped") == 1; })) << system.hostLogText();
    const auto lines = system.hostLogLines();
    EXPECT_TRUE(lines.back().ends_with("] [E] Tunnel stopped: The tunnel provider exited unexpectedly"))
        << lines.back();
}

TEST_F(ConnectTest, ARestartedHostAdoptsTheRunningTunnel) {
    connect(e2e::tunnelConfig());
    const auto extension = host->extensionPid();
    ASSERT_TRUE(extension);
    ASSERT_TRUE(relayed([&] { return logLinesEndingWith(e2e::extensionVersionLineEnd()) == 1; }));

    // The host quits; netextd keeps the tunnel.
    host.reset();
    host = std::make_unique<e2e::Host>(system);
    ASSERT_TRUE(host->waitForStatus("STARTED")) << statusText();
    EXPECT_EQ(host->extensionPid(), extension) << "the same extension process";
    EXPECT_EQ(host->call("getOstrelStatus").value(), EncodableValue("STARTED"));
    // The new host's relay starts from the extension's first line.
    ASSERT_TRUE(relayed([&] { return logLinesEndingWith(e2e::extensionVersionLineEnd()) == 2; }))
        << system.hostLogText();
    disconnect();
}

// The extension waits 0.5 s times the attempt number between its 10 attempts:
// about 22.5 s of real time before it gives up.
TEST_F(ConnectTest, ARefusedStartEndsStoppedWithTheReason) {
    const std::size_t from = host->statuses().size();
    host->startOstrel(e2e::tunnelConfig({{"x_test_faults", {{"new_service", 10}}}}));
    ASSERT_TRUE(host->waitForStatus("STARTING", from)) << statusText();
    ASSERT_TRUE(host->waitForStatus("STOPPED", from, 60s)) << statusText();
    EXPECT_TRUE(host->startReply && host->startReply->isSuccess()) << "the system accepted the start";

    ASSERT_TRUE(relayed([&] { return logLinesHolding("Tunnel stopped") == 1; })) << system.hostLogText();
    const auto lines = system.hostLogLines();
    EXPECT_TRUE(lines.back().find("] [E] Tunnel stopped: ") != std::string::npos) << lines.back();
    EXPECT_TRUE(lines.back().find("injected fault") != std::string::npos) << lines.back();
    EXPECT_EQ(logLinesHolding("Attempt 9/10 failed"), 1u) << system.hostLogText();
    EXPECT_EQ(host->call("getOstrelStatus").value(), EncodableValue("STOPPED"));
}

}  // namespace
