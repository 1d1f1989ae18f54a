// The real Sluiceway under the real netextd: a hand-off start up to
// "connected", a log pull, and a stop that ends the extension process; a
// configuration whose failure line is very long.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "kestrune/settings.h"
#include "platform/netext/netextd_client.h"
#include "tests/support/wait.h"

namespace {

using namespace platform::netext;
using base::Json;
using testsupport::run;
using testsupport::waitUntil;

// Runs the built netextd through its client, lets it launch the extension, and follows two
// sessions by status, applied settings, pulled log lines and the last disconnect error. The
// fixture's start() saves a profile and asks for its tunnel; the tests then poll with waitUntil()
// for the state they need, and stopTunnel() ends the session. The log file in the temporary
// directory is read directly only once the status is Disconnected, because its last line is not
// final before that.
std::string lastLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// netextd and the extension it launches inherit XDG_DATA_HOME: the extension's
// container lands in the temporary directory.
class SluicewayProcess : public ::testing::Test {
protected:
    // A child process takes its environment at launch, so the variable has to be set before the
    // first call on the client.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    }
    void TearDown() override {
        // The check matters beyond saving a call: kill() with a pid of 0 would signal the test's
        // whole process group.
        if (host_.servicePid() > 0) ::kill(host_.servicePid(), SIGTERM);
        ::unsetenv("XDG_DATA_HOME");
    }

    // Saves a profile for `config` and starts it; the profile's id.
    std::string start(const std::string& config) {
        Profile profile{
            "", "Kestrune", true,
            TunnelProviderProtocol{settings::kSluicewayBundleId, "Kestrune", Json{{"config", config}}}};
        auto saved = run(host_.saveProfile(profile));
        EXPECT_TRUE(saved.ok()) << saved.error->description;
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value. An empty id tells the caller, which asserts on it.
        if (!saved.ok()) return {};
        std::string id = saved.value->id;
        // A value here would be an error. Its absence means only that the request was taken;
        // connecting goes on afterwards and has to be polled for.
        EXPECT_FALSE(run(host_.startTunnel(id, Json{{"config", config}})));
        return id;
    }

    // Pulls the whole log from position 0. A failed call, a missing reply or bad JSON gives an
    // empty list and not a test failure, since callers may poll before the extension can answer.
    std::vector<std::string> pulledLines(const std::string& id) {
        auto pulled = run(host_.sendProviderMessage(id, "log:0"));
        if (!pulled.ok() || !pulled.value->has_value()) return {};
        const auto reply = base::parseJson(**pulled.value);
        if (!reply.ok()) return {};
        return (*reply)["lines"].get<std::vector<std::string>>();
    }

    // The order of the members matters: root_ is built from dir_ and host_ from root_. Destruction
    // runs the other way, so the client goes before the directory is removed.
    QTemporaryDir dir_;
    const std::string root_ = dir_.path().toStdString();
    testsupport::VirtualTime time_;
    NetextdClient host_{NetextdClient::Options{NETEXTD_PATH, root_ + "/netextd", SLUICEWAY_PATH}};
};

TEST_F(SluicewayProcess, ConnectsUnderNetextdAndEndsWithTheSession) {
    const std::string config = base::dumpJson(
        Json{{"inbounds",
              {{{"type", "tun"}, {"mtu", 1400}, {"auto_route", true}, {"address", {"172.19.0.1/30"}}}}}});
    const std::string id = start(config);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(
        waitUntil([&] { return host_.status(id) == VpnStatus::Connected; }, std::chrono::seconds(20)));

    auto applied = run(host_.appliedNetworkSettings(id));
    // The call can succeed and still carry no settings, so both layers are checked before the
    // value is used.
    ASSERT_TRUE(applied.ok() && applied.value->has_value());
    const TunnelNetworkSettings& settings = applied.value->value();
    EXPECT_EQ(settings.mtu, 1400);
    ASSERT_TRUE(settings.ipv4);
    EXPECT_EQ(settings.ipv4->subnetMasks, std::vector<std::string>{"255.255.255.252"});

    bool started = false;
    // Only the end is compared, because a pulled line has more text in front of the message.
    for (const auto& line : pulledLines(id))
        started = started || line.ends_with("Service started successfully after 1 attempt(s)");
    EXPECT_TRUE(started);

    host_.stopTunnel(id);
    ASSERT_TRUE(
        waitUntil([&] { return host_.status(id) == VpnStatus::Disconnected; }, std::chrono::seconds(20)));
    auto lastError = run(host_.fetchLastDisconnectError(id));
    ASSERT_TRUE(lastError.ok());
    EXPECT_EQ(*lastError.value, std::nullopt) << "the extension's exit at stop is a clean end";
    const std::string container = root_ + "/data/Kestrune/containers/group.com.dravick.morvale";
    EXPECT_TRUE(lastLineOf(container + "/debug.log")
                    .ends_with("System extension mode: exiting the extension process with the session"));
}

// The core rejects the DNS server and the extension logs the whole value in
// its retry line: the extension lives on to log it and to stop when told.
TEST_F(SluicewayProcess, SurvivesLoggingAFailedAttemptWithAVeryLongValue) {
    // 60,001 characters with a bracket that never closes. The file log drops bracketed text, so a
    // closing one would remove the value and leave nothing long to log.
    const std::string dns = "[" + std::string(60'000, 'q');
    const std::string config = base::dumpJson(
        Json{{"inbounds", {{{"type", "tun"}, {"address", {"172.19.0.1/30"}}, {"dns_server", dns}}}}});
    const std::string id = start(config);
    ASSERT_FALSE(id.empty());

    std::string retryLine;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Pulled afresh on each poll, as the line appears only after the first attempt has
            // failed.
            for (const auto& line : pulledLines(id))
                if (line.find("Attempt 1/10 failed: ") != std::string::npos) retryLine = line;
            return !retryLine.empty();
        },
        std::chrono::seconds(20)));
    EXPECT_NE(retryLine.find(dns), std::string::npos) << "an unclosed '[' is kept";
    // The text after the value is still there, so the line was not cut short. On failure only its
    // last 80 characters are printed.
    EXPECT_TRUE(retryLine.ends_with(", retrying...")) << retryLine.substr(retryLine.size() - 80);

    // The start may still be retrying or may have given up by now; the session has to end either
    // way.
    host_.stopTunnel(id);
    ASSERT_TRUE(
        waitUntil([&] { return host_.status(id) == VpnStatus::Disconnected; }, std::chrono::seconds(20)));
}

}  // namespace
