// The real Sluiceway under the real netextd: a hand-off start up to
// "connected", a log pull, and a stop that ends the extension process.
#include "kestrune/settings.h"
#include "platform/netext/netextd_client.h"
#include "tests/support/wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {

using namespace platform::netext;
using base::Json;
using testsupport::run;
using testsupport::waitUntil;

std::string lastLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

TEST(SluicewayProcess, ConnectsUnderNetextdAndEndsWithTheSession) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    // netextd and the extension it launches inherit this: the extension's container lands here.
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    testsupport::VirtualTime time;

    const std::string config = base::dumpJson(Json{
        {"inbounds",
         {{{"type", "tun"}, {"mtu", 1400}, {"auto_route", true}, {"address", {"172.19.0.1/30"}}}}}});
    NetextdClient host(NetextdClient::Options{NETEXTD_PATH, root + "/netextd", SLUICEWAY_PATH});
    Profile profile{"", "Kestrune", true,
                    TunnelProviderProtocol{settings::kSluicewayBundleId, "Kestrune", Json{{"config", config}}}};
    auto saved = run(host.saveProfile(profile));
    ASSERT_TRUE(saved.ok()) << saved.error->description;
    const std::string id = saved.value->id;

    ASSERT_FALSE(run(host.startTunnel(id, Json{{"config", config}})));
    ASSERT_TRUE(waitUntil([&] { return host.status(id) == VpnStatus::Connected; }, std::chrono::seconds(20)));

    auto applied = run(host.appliedNetworkSettings(id));
    ASSERT_TRUE(applied.ok() && applied.value->has_value());
    const TunnelNetworkSettings& settings = applied.value->value();
    EXPECT_EQ(settings.mtu, 1400);
    ASSERT_TRUE(settings.ipv4);
    EXPECT_EQ(settings.ipv4->subnetMasks, std::vector<std::string>{"255.255.255.252"});

    auto pulled = run(host.sendProviderMessage(id, "log:0"));
    ASSERT_TRUE(pulled.ok() && pulled.value->has_value());
    const auto reply = base::parseJson(**pulled.value);
    ASSERT_TRUE(reply.ok());
    bool started = false;
    for (const auto& line : (*reply)["lines"])
        started = started || line.get<std::string>().ends_with("Service started successfully after 1 attempt(s)");
    EXPECT_TRUE(started) << **pulled.value;

    host.stopTunnel(id);
    ASSERT_TRUE(waitUntil([&] { return host.status(id) == VpnStatus::Disconnected; }, std::chrono::seconds(20)));
    auto lastError = run(host.fetchLastDisconnectError(id));
    ASSERT_TRUE(lastError.ok());
    EXPECT_EQ(*lastError.value, std::nullopt) << "the extension's exit at stop is a clean end";
    const std::string container = root + "/data/Kestrune/containers/group.com.dravick.morvale";
    EXPECT_TRUE(lastLineOf(container + "/debug.log")
                    .ends_with("System extension mode: exiting the extension process with the session"));

    if (host.servicePid() > 0) ::kill(host.servicePid(), SIGTERM);
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
