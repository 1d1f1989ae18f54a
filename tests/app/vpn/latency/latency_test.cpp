// The server latency test against loopback listeners standing in for the
// servers' hosts on port 443: round-robin order through the shared scheduler,
// shared measurements per host, the 4 s limit and cancellation, in virtual time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpServer>
#include <map>

#include "app/vpn/latency/server_latency_test.h"
#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "kestrune/settings.h"
#include "tests/support/wait.h"

using app::CancelToken;
using namespace std::chrono_literals;

namespace {

std::string hostOf(const std::string& zone) { return zone + "." + settings::kServerDomain; }

// Connections to a mapped host go to its loopback port; others are never answered.
class HostMapConnector : public app::ProbeConnector {
public:
    void startConnection(QSslSocket& socket, const std::string& host, std::uint16_t port) override {
        attempts.push_back(host + ":" + std::to_string(port));
        auto it = ports.find(host);
        if (it == ports.end()) return;
        ProbeConnector::startConnection(socket, "127.0.0.1", it->second);
    }
    std::map<std::string, std::uint16_t> ports;
    std::vector<std::string> attempts;
};

base::Json server(const std::string& country, const std::string& zone) {
    return base::Json{{"country", country}, {"zone", zone}, {"addr", ""}};
}

struct Report {
    std::string zone;
    std::optional<std::int64_t> ms;
};

struct LatencyTest : ::testing::Test {
    testsupport::VirtualTime time;
    std::shared_ptr<HostMapConnector> connector = std::make_shared<HostMapConnector>();
    std::vector<std::unique_ptr<QTcpServer>> listeners;
    std::vector<Report> reports;

    LatencyTest() { app::NodeProber::setConnector(connector); }
    ~LatencyTest() override {
        time.advance(20s);
        testsupport::waitUntil([] { return app::ProbeScheduler::shared().running() == 0; }, 5s);
        app::NodeProber::setConnector(nullptr);
    }

    void live(const std::string& zone) {
        auto listener = std::make_unique<QTcpServer>();
        listener->setProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(listener->listen(QHostAddress::LocalHost, 0));
        connector->ports[hostOf(zone)] = listener->serverPort();
        listeners.push_back(std::move(listener));
    }
    void refusing(const std::string& zone) {
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
        connector->ports[hostOf(zone)] = listener.serverPort();
    }

    base::Shared<void> start(std::vector<base::Json> servers,
                             app::CancelTokenPtr token = CancelToken::create()) {
        return base::Shared<void>(
            app::probeServers(std::move(servers), std::move(token),
                              [this](const base::Json& s, std::optional<std::int64_t> ms) {
                                  reports.push_back({s.value("zone", ""), ms});
                              }));
    }
    static void spin() {
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    }
};

TEST(ServerOrder, RoundRobinAcrossCountriesInOrderOfFirstOccurrence) {
    auto zones = [](const std::vector<base::Json>& list) {
        std::vector<std::string> out;
        out.reserve(list.size());
        for (const auto& s : list) out.push_back(s["zone"].get<std::string>());
        return out;
    };
    const std::vector<base::Json> mixed{server("A", "a1"), server("A", "a2"), server("A", "a3"),
                                        server("B", "b1"), server("C", "c1")};
    EXPECT_EQ(zones(app::orderServersRoundRobin(mixed)),
              (std::vector<std::string>{"a1", "b1", "c1", "a2", "a3"}));
    const std::vector<base::Json> one{server("A", "a2"), server("A", "a1")};
    EXPECT_EQ(zones(app::orderServersRoundRobin(one)), (std::vector<std::string>{"a2", "a1"}));
    // A server without a country counts as the country "".
    const std::vector<base::Json> two{base::Json{{"zone", "x1"}}, base::Json{{"zone", "x2"}},
                                      server("B", "b1")};
    EXPECT_EQ(zones(app::orderServersRoundRobin(two)), (std::vector<std::string>{"x1", "b1", "x2"}));
}

TEST(ServerOrder, TheProbeHost) {
    EXPECT_EQ(app::serverProbeHost(server("JP", "JP-TYO-01")), hostOf("jp-tyo-01"));
    EXPECT_EQ(app::serverProbeHost(base::Json{{"zone", ""}, {"addr", "203.0.113.9"}}), "203.0.113.9");
    EXPECT_EQ(app::serverProbeHost(base::Json{{"zone", 7}, {"addr", 9}}), "");
    EXPECT_EQ(app::serverProbeHost(base::Json{{"country", "JP"}}), "");
}

TEST_F(LatencyTest, EachOutcomeOfAMeasurement) {
    live("up");
    refusing("refused");
    // "silent" is not mapped: its connection never answers.
    auto test = start(
        {server("A", "up"), server("B", "refused"), server("C", "silent"), base::Json{{"country", "D"}}});
    spin();
    // The server without a host is reported at once, without a connection attempt.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().zone, "");
    EXPECT_FALSE(reports.front().ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reports.size() == 3; }));
    std::map<std::string, std::optional<std::int64_t>> byZone;
    for (const auto& r : reports) byZone[r.zone] = r.ms;
    EXPECT_TRUE(byZone["up"].has_value());
    EXPECT_FALSE(byZone["refused"].has_value());
    EXPECT_EQ(connector->attempts,
              (std::vector<std::string>{hostOf("up") + ":443", hostOf("refused") + ":443",
                                        hostOf("silent") + ":443"}));

    time.advance(3999ms);
    spin();
    EXPECT_EQ(reports.size(), 3u);
    time.advance(1ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return test.done(); }));
    EXPECT_EQ(reports.back().zone, "silent");
    EXPECT_FALSE(reports.back().ms);
}

TEST_F(LatencyTest, TheSharedSchedulerRunsSixAtOnceCountriesFirst) {
    // Eight silent servers: the first six attempts cover every country.
    std::vector<base::Json> servers{server("A", "a1"), server("A", "a2"), server("A", "a3"),
                                    server("A", "a4"), server("B", "b1"), server("B", "b2"),
                                    server("C", "c1"), server("D", "d1")};
    auto test = start(servers);
    spin();
    EXPECT_EQ(app::ProbeScheduler::shared().running(), 6);
    EXPECT_EQ(app::ProbeScheduler::shared().queued(false), 2u);
    std::vector<std::string> expected;
    for (const char* zone : {"a1", "b1", "c1", "d1", "a2", "b2"}) expected.push_back(hostOf(zone) + ":443");
    EXPECT_EQ(connector->attempts, expected);

    time.advance(4s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return connector->attempts.size() == 8; }));
    EXPECT_EQ(connector->attempts[6], hostOf("a3") + ":443");
    EXPECT_EQ(connector->attempts[7], hostOf("a4") + ":443");
    time.advance(4s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return test.done(); }));
    EXPECT_EQ(reports.size(), 8u);
}

TEST_F(LatencyTest, ServersOfOneHostShareOneConnection) {
    live("tokyo");
    auto test = start({server("JP", "tokyo"), server("JP", "TOKYO")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return test.done(); }));
    EXPECT_EQ(connector->attempts.size(), 1u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].ms.has_value());
    EXPECT_EQ(reports[0].ms, reports[1].ms);
}

TEST_F(LatencyTest, ACancelledTestReportsNothingMoreAndLeavesSharedWorkRunning) {
    std::vector<base::Json> servers;
    servers.reserve(8);
    for (int i = 0; i < 8; ++i)
        servers.push_back(server(std::string(1, static_cast<char>('A' + i)), "s" + std::to_string(i)));
    auto token = CancelToken::create();
    auto first = start(servers, token);
    // A second caller waits for the same host as the first running measurement.
    std::vector<std::optional<std::int64_t>> other;
    base::Shared<void> second(
        app::probeServers({server("A", "s0")}, CancelToken::create(),
                          [&](const base::Json&, std::optional<std::int64_t> ms) { other.push_back(ms); }));
    spin();
    ASSERT_EQ(connector->attempts.size(), 6u);

    token->cancel();
    spin();
    EXPECT_TRUE(first.done());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(app::ProbeScheduler::shared().queued(false), 0u);  // the queued two never start
    EXPECT_EQ(app::ProbeScheduler::shared().running(), 1);       // s0 goes on for the other caller
    time.advance(4s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.done(); }));
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(connector->attempts.size(), 6u);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
