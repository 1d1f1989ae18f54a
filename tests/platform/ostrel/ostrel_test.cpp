/*
 * Exercises the core's C interface, from reading tunnel options out of a configuration to
 * creating, starting, pausing, waking and closing services. Most calls report failure as a
 * returned text, while NewService gives 0 and leaves its text for LibostrelGetLastError. Returned
 * texts have to be freed, so the tests pass them through one helper and the fixture compares the
 * number of live texts before and after each test. Callbacks arrive on the core's thread and land
 * in one recorder shared by the whole process, so tests pick out the entries of their own service.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ostrel/libostrel.h"
#include "tests/support/wait.h"

namespace {

using Json = nlohmann::ordered_json;

// Copies a returned text and gives it back, as every caller must.
std::optional<std::string> take(char* text) {
    // A null text stands for "nothing to report", which for most calls means success. It becomes
    // an empty optional, so callers can test the result directly.
    if (!text) return std::nullopt;
    std::string copy(text);
    FreeString(text);
    return copy;
}

// What the core called back, and on which thread.
struct Call {
    std::string what;
    std::thread::id thread;
};

// Filled from the core's thread while the test thread reads, so every access to the list goes
// through the mutex.
struct Recorder {
    std::mutex mutex;
    std::vector<Call> calls;

    void add(std::string what) {
        std::lock_guard lock(mutex);
        // Runs inside the callback, so the id taken here is that of the thread the core called
        // from.
        calls.push_back({std::move(what), std::this_thread::get_id()});
    }
    // Hands out a copy, so callers can walk it without holding the lock. Two snapshots may differ
    // when callbacks arrive in between.
    std::vector<Call> snapshot() {
        std::lock_guard lock(mutex);
        return calls;
    }
    bool has(const std::string& what) {
        for (const auto& c : snapshot())
            if (c.what == what) return true;
        return false;
    }
};

// The callbacks capture nothing, so they need a recorder they can reach without a context
// argument. It is never emptied: entries of earlier tests are still there.
Recorder& recorder() {
    static Recorder r;
    return r;
}

PlatformInterface recordingPlatform() {
    // Value-initialised, so callbacks that are not set below are null, which the core has to
    // accept.
    PlatformInterface p{};
    p.underNetworkExtension = 1;
    p.usePlatformAutoDetectInterfaceControl = 1;
    p.writeLog = [](const char* text) { recorder().add(std::string("log ") + text); };
    p.startInterfaceMonitor = [](int64_t id) -> int32_t {
        recorder().add("start monitor " + std::to_string(id));
        return 0;
    };
    p.stopInterfaceMonitor = [](int64_t id) -> int32_t {
        recorder().add("stop monitor " + std::to_string(id));
        return 0;
    };
    return p;
}

// A configuration with a tun inbound; `extra` members are merged in at the top level.
std::string config(const Json& extra = Json::object(), const Json& tun = Json::object()) {
    Json inbound = {{"type", "tun"}, {"tag", "tun-in"}, {"address", {"172.19.0.1/30"}}, {"auto_route", true}};
    // Replaces whole members and does not merge inside them. A null such as {"address", nullptr}
    // stays in the inbound as an explicit null and does not remove the member.
    if (tun.is_object()) inbound.update(tun);
    // The tun inbound comes second, after the mixed one, which is why expected errors speak of
    // inbounds[1].
    Json root = {{"log", {{"level", "info"}}},
                 {"inbounds", {{{"type", "mixed"}, {"listen_port", 7890}}, inbound}},
                 {"outbounds", {{{"type", "direct"}, {"tag", "direct-out"}}}}};
    // A caller's {} arrives as null and not as an empty object, and update throws on anything but
    // an object. The check lets callers skip this argument and still give the next one.
    if (extra.is_object()) root.update(extra);
    return root.dump();
}

class OstrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        OstrelResetTestState();
        // Taken after the reset, as a baseline: the tests compare against this count and do not
        // assume that it is zero.
        liveAtStart_ = OstrelLiveStringCount();
    }
    void TearDown() override {
        EXPECT_EQ(OstrelLiveStringCount(), liveAtStart_) << "a returned text was not given back";
    }

    std::int64_t liveAtStart_ = 0;
};

struct Outcome {
    std::optional<std::string> error;
    std::optional<std::string> options;
};

Outcome tunnelOptions(const std::string& text) {
    char* options = reinterpret_cast<char*>(0x1);  // must be reset to null on failure
    Outcome out;
    out.error = take(GetTunnelOptions(text.c_str(), 1, &options));
    if (out.error) {
        EXPECT_EQ(options, nullptr);
    }
    // Taken on failure as well; the pointer is null then and this gives an empty optional.
    out.options = take(options);
    return out;
}

TEST_F(OstrelTest, TunnelOptionsComeFromTheTunInbound) {
    struct Case {
        const char* name;
        Json tun;
        Json expected;
    };
    const std::vector<Case> cases = {
        {"defaults",
         {{"address", nullptr}, {"auto_route", nullptr}},
         {{"mtu", 1500},
          {"autoRoute", false},
          {"inet4Address", Json::array()},
          {"inet4RouteAddress", Json::array()},
          {"inet6Address", Json::array()},
          {"inet6RouteAddress", Json::array()},
          {"httpProxyEnabled", false}}},
        {"everything",
         {{"mtu", 9000},
          {"address", {"172.19.0.1/30", "fdfe:dcba:9876::1/126"}},
          {"route_address", {"10.0.0.0/8", "2001:db8::/32", "192.168.0.0/16"}},
          {"dns_server", "172.19.0.2"},
          {"platform",
           {{"http_proxy", {{"enabled", true}, {"server", "127.0.0.1"}, {"server_port", 7890}}}}}},
         {{"mtu", 9000},
          {"autoRoute", true},
          {"dnsServerAddress", "172.19.0.2"},
          {"inet4Address", {"172.19.0.1/30"}},
          {"inet4RouteAddress", {"10.0.0.0/8", "192.168.0.0/16"}},
          {"inet6Address", {"fdfe:dcba:9876::1/126"}},
          {"inet6RouteAddress", {"2001:db8::/32"}},
          {"httpProxyEnabled", true},
          {"httpProxyServer", "127.0.0.1"},
          {"httpProxyServerPort", 7890}}},
        {"single address text, proxy off",
         {{"address", "fdfe::1/126"},
          {"platform", {{"http_proxy", {{"enabled", false}, {"server", "127.0.0.1"}, {"server_port", 1}}}}}},
         {{"mtu", 1500},
          {"autoRoute", true},
          {"inet4Address", Json::array()},
          {"inet4RouteAddress", Json::array()},
          {"inet6Address", {"fdfe::1/126"}},
          {"inet6RouteAddress", Json::array()},
          {"httpProxyEnabled", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = tunnelOptions(config({}, c.tun));
        ASSERT_FALSE(out.error) << *out.error;
        ASSERT_TRUE(out.options);
        EXPECT_EQ(*out.options, c.expected.dump());  // compact, keys in this order
    }
}

TEST_F(OstrelTest, InvalidConfigurationsAreRefusedWithAReadableError) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The first text is 14 bytes long, and the error names byte 15, the place where more input was
    // expected. The second is well formed but nested 100000 deep, so it must be stopped by the
    // depth limit of 256 before the nesting can exhaust the stack. The others are readable JSON
    // with one wrong member each, and their errors give the path to it.
    const std::vector<Case> cases = {
        {"{\"inbounds\": [", "configuration is not valid JSON (at byte 15)"},
        {"{\"inbounds\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "configuration is not valid JSON (nested deeper than 256)"},
        {"[1, 2]", "invalid configuration: configuration must be a JSON object"},
        {R"({"inbounds": {"type": "tun"}})", "invalid configuration: inbounds must be a list"},
        {R"({"inbounds": [{"tag": "x"}]})", "invalid configuration: inbounds[0].type must be a text"},
        {R"({"inbounds": [{"type": "tun"}, {"type": "tun"}]})",
         "invalid configuration: more than one tun inbound"},
        {config({}, {{"mtu", "1400"}}), "invalid configuration: inbounds[1].mtu must be an integer"},
        {config({}, {{"mtu", 100}}), "invalid configuration: inbounds[1].mtu must be between 576 and 65535"},
        {config({}, {{"address", {"172.19.0.1"}}}),
         "invalid configuration: inbounds[1].address: \"172.19.0.1\" is not an address with a prefix length"},
        {config({}, {{"route_address", "10.0.0.0/33"}}),
         "invalid configuration: inbounds[1].route_address: \"10.0.0.0/33\" is not an address with a prefix "
         "length"},
        {config({}, {{"dns_server", "dns.example"}}),
         "invalid configuration: inbounds[1].dns_server: \"dns.example\" is not an IP address"},
        {config({}, {{"platform", {{"http_proxy", {{"enabled", true}}}}}}),
         "invalid configuration: inbounds[1].platform.http_proxy.server is needed when enabled"},
        {config({{"x_test_faults", {{"new_servce", 1}}}}),
         "invalid configuration: x_test_faults: unknown operation \"new_servce\""},
        {config({{"x_test_faults", {{"new_service", {0}}}}}),
         "invalid configuration: x_test_faults.new_service must list call numbers from 1 on"},
        {R"({"inbounds": [{"type": "mixed"}]})", "configuration has no tun inbound"},
    };
    const PlatformInterface platform = recordingPlatform();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto out = tunnelOptions(c.text);
        EXPECT_EQ(out.error, c.error);
        EXPECT_FALSE(out.options);

        // Clears what the previous case left, so the text read below can only come from this
        // NewService call.
        ClearServiceError();
        // The same text has to fail with the same words on both routes, once as a returned text
        // and once as the last error.
        EXPECT_EQ(NewService(c.text.c_str(), 5, &platform), 0);
        EXPECT_EQ(take(LibostrelGetLastError()), c.error);
    }
    ClearServiceError();
    EXPECT_FALSE(take(LibostrelGetLastError()));
}

TEST_F(OstrelTest, BadArgumentsAreErrorsNotCrashes) {
    EXPECT_EQ(take(GetTunnelOptions(config().c_str(), 1, nullptr)), "no place for the tunnel options");
    char* options = nullptr;
    EXPECT_EQ(take(GetTunnelOptions(config().c_str(), 2, &options)), "unknown tunnel options format 2");
    EXPECT_EQ(take(GetTunnelOptions(nullptr, 1, &options)), "configuration is missing");
    const PlatformInterface platform = recordingPlatform();
    EXPECT_EQ(NewService(config().c_str(), -1, &platform), 0);
    EXPECT_EQ(take(LibostrelGetLastError()), "invalid tunnel descriptor -1");
    EXPECT_EQ(NewService(config().c_str(), 5, nullptr), 0);
    EXPECT_EQ(take(LibostrelGetLastError()), "platform interface is missing");
    // No service has this number. Calls that return a text say so; pause, wake and the interface
    // update have no way to report it and must simply return, and the Wi-Fi question is answered
    // with false.
    EXPECT_EQ(take(ServiceStart(987654)), "unknown service 987654");
    EXPECT_EQ(take(ServiceClose(987654)), "unknown service 987654");
    ServicePause(987654);
    ServiceWake(987654);
    LibostrelUpdateDefaultInterface(987654, "en0", 4, false, false);
    EXPECT_FALSE(ServiceNeedWIFIState(987654));
    FreeString(nullptr);
}

TEST_F(OstrelTest, ServicesGetDistinctIdsAboveZeroAndMoveThroughTheirStates) {
    const PlatformInterface platform = recordingPlatform();
    const std::string text = config();
    const std::int64_t a = NewService(text.c_str(), 5, &platform);
    const std::int64_t b = NewService(text.c_str(), 6, &platform);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    // The states seen in this test are 1 after creation, 2 while started, 3 while paused and 4
    // once closed. Waking leads back from 3 to 2, and nothing leads out of 4.
    EXPECT_EQ(OstrelServiceState(a), 1);

    EXPECT_FALSE(take(ServiceStart(a)));
    EXPECT_EQ(OstrelServiceState(a), 2);
    EXPECT_EQ(take(ServiceStart(a)), "service " + std::to_string(a) + " is already started");
    ServicePause(a);
    EXPECT_EQ(OstrelServiceState(a), 3);
    ServiceWake(a);
    EXPECT_EQ(OstrelServiceState(a), 2);

    EXPECT_FALSE(take(ServiceClose(a)));
    EXPECT_EQ(OstrelServiceState(a), 4);
    EXPECT_EQ(take(ServiceClose(a)), "service " + std::to_string(a) + " is already closed");
    EXPECT_EQ(take(ServiceStart(a)), "service " + std::to_string(a) + " is closed");
    EXPECT_FALSE(take(ServiceClose(b)));                       // closing one never started is fine
    EXPECT_EQ(NewService(text.c_str(), 5, &platform), b + 1);  // ids are never reused
    EXPECT_FALSE(take(ServiceClose(b + 1)));
}

TEST_F(OstrelTest, WifiStateIsWantedWhenARuleMatchesOnWifi) {
    const PlatformInterface platform = recordingPlatform();
    const std::string plain = config();
    // Only the second rule names a Wi-Fi network, so the search must not stop at the first.
    const std::string wifi = config(
        {{"route", {{"rules", {{{"domain", "a.example"}}, {{"wifi_ssid", {"home"}}, {"outbound", "x"}}}}}}});
    const std::int64_t a = NewService(plain.c_str(), 5, &platform);
    const std::int64_t b = NewService(wifi.c_str(), 5, &platform);
    EXPECT_FALSE(ServiceNeedWIFIState(a));
    EXPECT_TRUE(ServiceNeedWIFIState(b));
    // The result is not looked at, but a returned text would still have to be freed.
    take(ServiceClose(a));
    take(ServiceClose(b));
    // A closed service no longer asks for the Wi-Fi state, even though its configuration has the
    // rule.
    EXPECT_FALSE(ServiceNeedWIFIState(b));
}

// The extension's start: up to 10 attempts of options, service, start. Gives the
// number of the attempt that succeeded (0 when none) and each failure's text.
std::pair<int, std::vector<std::string>> startLikeTheExtension(const std::string& text,
                                                               const PlatformInterface& platform) {
    std::vector<std::string> failures;
    // Each attempt begins again with the options, so a failure in a later step also moves the call
    // counts of the earlier steps on. The expected attempt numbers below depend on this.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        char* options = nullptr;
        if (auto error = take(GetTunnelOptions(text.c_str(), 1, &options))) {
            failures.push_back("GetTunnelOptions: " + *error);
            continue;
        }
        // The options themselves are not needed here; this gives the text back.
        take(options);
        const std::int64_t id = NewService(text.c_str(), 5, &platform);
        // Ids start above zero, so 0 marks a failure whose text has to be fetched separately.
        if (id <= 0) {
            failures.push_back("NewService: " + take(LibostrelGetLastError()).value_or("unknown error"));
            continue;
        }
        if (auto error = take(ServiceStart(id))) {
            failures.push_back("ServiceStart: " + *error);
            continue;
        }
        EXPECT_FALSE(take(ServiceClose(id)));
        return {attempt, failures};
    }
    return {0, failures};
}

TEST_F(OstrelTest, FaultsFailTheCallsTheConfigurationNames) {
    const PlatformInterface platform = recordingPlatform();
    struct Case {
        Json faults;
        int succeededAt;
        std::vector<std::string> failures;
    };
    // A plain number n fails calls 1 to n, a list fails exactly the calls it names. With {1, 3}
    // for the start, attempt 1 fails, attempt 2 makes call 2 and succeeds, and call 3 never
    // happens. In the third case attempt 1 fails at its start, attempt 2 fails at options call 2
    // before reaching a start, and attempt 3 makes options call 3 and start call 2, which both
    // pass. With 10, every attempt fails and the result is 0.
    const std::vector<Case> cases = {
        {{{"new_service", 3}},
         4,
         {"NewService: injected fault: NewService call 1", "NewService: injected fault: NewService call 2",
          "NewService: injected fault: NewService call 3"}},
        {{{"service_start", {1, 3}}}, 2, {"ServiceStart: injected fault: ServiceStart call 1"}},
        {{{"get_tunnel_options", {2}}, {"service_start", 1}},
         3,
         {"ServiceStart: injected fault: ServiceStart call 1",
          "GetTunnelOptions: injected fault: GetTunnelOptions call 2"}},
        {{{"get_tunnel_options", 10}}, 0, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.faults.dump());
        // Counters are kept per configuration text: a fresh text starts at call 1.
        const auto [at, failures] =
            startLikeTheExtension(config({{"x_test_faults", c.faults}, {"run", i}}), platform);
        EXPECT_EQ(at, c.succeededAt);
        if (c.succeededAt > 0) {
            EXPECT_EQ(failures, c.failures);
        } else {
            // For the case that never succeeds only the number of failures is checked, one for
            // each attempt.
            EXPECT_EQ(failures.size(), 10u);
        }
    }
}

TEST_F(OstrelTest, FaultCountersAreKeptPerConfigurationAndCanBeReset) {
    const PlatformInterface platform = recordingPlatform();
    const std::string once = config({{"x_test_faults", {{"new_service", 1}}}});
    EXPECT_EQ(NewService(once.c_str(), 5, &platform), 0);
    // This is call 2 for the same text, and the fault covers only call 1.
    const std::int64_t ok = NewService(once.c_str(), 5, &platform);
    EXPECT_GT(ok, 0);
    EXPECT_GT(NewService(config().c_str(), 5, &platform), 0);  // another text, its own counter
    // Sets the counters back, so the next call with the same text is call 1 again and fails once
    // more.
    OstrelResetTestState();
    EXPECT_EQ(NewService(once.c_str(), 5, &platform), 0);
    EXPECT_EQ(take(LibostrelGetLastError()), "injected fault: NewService call 1");

    // An injected close failure still closes: the caller drops its record afterwards.
    const std::string closeFails = config({{"x_test_faults", {{"service_close", 1}}}});
    const std::int64_t id = NewService(closeFails.c_str(), 5, &platform);
    ASSERT_FALSE(take(ServiceStart(id)));
    EXPECT_EQ(take(ServiceClose(id)), "injected fault: ServiceClose call 1");
    EXPECT_EQ(OstrelServiceState(id), 4);
    // Despite the reported error, the close went all the way and told the platform to stop its
    // monitor.
    EXPECT_TRUE(recorder().has("stop monitor " + std::to_string(id)));
}

TEST_F(OstrelTest, CallbacksComeFromTheCoresOwnThreadAndEndWithTheClose) {
    const PlatformInterface platform = recordingPlatform();
    const std::string text = config();
    const std::int64_t id = NewService(text.c_str(), 7, &platform);
    ASSERT_GT(id, 0);
    const std::string sid = std::to_string(id);
    ASSERT_FALSE(take(ServiceStart(id)));
    // The monitor is started from the core's thread, so the entry may appear only after
    // ServiceStart has returned.
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder().has("start monitor " + sid); }));

    LibostrelUpdateDefaultInterface(id, "en0", 4, true, false);
    // An empty name with index -1 reports that there is no interface; the core logs it as "no
    // usable network".
    LibostrelUpdateDefaultInterface(id, "", -1, false, false);
    ServicePause(id);
    ServiceWake(id);
    ASSERT_FALSE(take(ServiceClose(id)));
    // The close returns only after the core is done with the record: nothing is pending.
    const auto calls = recorder().snapshot();
    // The recorder also holds entries of other services, so the loop keeps those that mention this
    // id. The two messages about the default interface carry no id and are recognised by their
    // wording.
    std::vector<std::string> mine;
    std::thread::id coreThread;
    for (const auto& c : calls) {
        if (c.what.find("service " + sid + " ") == std::string::npos &&
            c.what.find(" " + sid) == std::string::npos &&
            c.what.find("ostrel: default") == std::string::npos &&
            c.what.find("ostrel: no usable") == std::string::npos)
            continue;
        mine.push_back(c.what);
        EXPECT_NE(c.thread, std::this_thread::get_id()) << c.what;
        // The first matching entry sets the thread that all later ones must share. A
        // default-constructed id belongs to no running thread and so means "not set yet".
        if (coreThread == std::thread::id()) coreThread = c.thread;
        EXPECT_EQ(c.thread, coreThread) << c.what;
    }
    // The order is part of the contract: updates, pause and wake are handled in the order they
    // were called, and the monitor is stopped before the service is logged as closed. The 7 is the
    // descriptor given to NewService.
    const std::vector<std::string> expected = {
        "log DEBUG ostrel: service " + sid + " takes tunnel descriptor 7",
        "log INFO ostrel: service " + sid + " started",
        "start monitor " + sid,
        "log INFO ostrel: default interface en0 index 4 expensive true constrained false",
        "log INFO ostrel: no usable network",
        "log INFO ostrel: service " + sid + " paused",
        "log INFO ostrel: service " + sid + " woke",
        "stop monitor " + sid,
        "log INFO ostrel: service " + sid + " closed",
    };
    EXPECT_EQ(mine, expected);

    // After the close no callback reaches the record.
    const auto before = recorder().snapshot().size();
    LibostrelUpdateDefaultInterface(id, "en1", 5, false, false);
    ServicePause(id);
    // A second service is started and closed only for its effect on the core's thread. Once its
    // close has returned, a late "en1" message from the closed service would already be in the
    // recorder.
    const std::int64_t probe = NewService(text.c_str(), 7, &platform);
    ASSERT_FALSE(take(ServiceStart(probe)));
    ASSERT_FALSE(take(ServiceClose(probe)));  // drains the core thread
    for (std::size_t i = before; i < recorder().snapshot().size(); ++i)
        EXPECT_EQ(recorder().snapshot()[i].what.find("en1"), std::string::npos);
}

TEST_F(OstrelTest, NullCallbacksAreSkipped) {
    // Every callback is null here, including the log and the monitor functions that a start, an
    // update and a close would otherwise call.
    PlatformInterface empty{};
    const std::int64_t id = NewService(config().c_str(), 5, &empty);
    ASSERT_FALSE(take(ServiceStart(id)));
    LibostrelUpdateDefaultInterface(id, "en0", 1, false, false);
    EXPECT_FALSE(take(ServiceClose(id)));
}

TEST_F(OstrelTest, SetupChecksItsPathsAndMakesTheWorkingDirectory) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    // Neither of the two levels exists, so Setup has to create the parent as well.
    const std::string working = base + "/working/deeper";
    // The leading :: is needed because the test base class has a member called Setup, which would
    // hide the core's function inside a test body.
    EXPECT_FALSE(take(::Setup(base.c_str(), working.c_str(), "/tmp", 0, 0)));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(working)).isDir());
    // Unlike the working directory, a missing base directory is an error and is not created.
    EXPECT_EQ(take(::Setup((base + "/missing").c_str(), working.c_str(), "/tmp", 0, 0)),
              "base path \"" + base + "/missing\" is not a directory");
    EXPECT_EQ(take(::Setup(base.c_str(), "", "/tmp", 0, 0)), "working path is missing");
    EXPECT_EQ(take(::Setup(base.c_str(), working.c_str(), nullptr, 0, 0)), "temporary path is missing");

    SetMemoryLimit(1);
    EXPECT_EQ(OstrelMemoryLimit(), 1);
}

TEST_F(OstrelTest, RedirectStderrAppendsStandardErrorToTheFile) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/stderr.log";
    { std::ofstream(path) << "earlier\n"; }
    // Keeps the original standard error open under another number, so it can be put back after the
    // redirect.
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    const auto error = take(RedirectStderr(path.c_str()));
    std::fputs("from the core\n", stderr);
    // Anything still buffered must reach the file before descriptor 2 is switched back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // Checked only after standard error is restored: a failing assertion leaves the test at once
    // and would otherwise leave the whole process writing to the file.
    ASSERT_FALSE(error) << *error;
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    // The earlier line must survive, which shows that the file is opened for appending and not
    // truncated.
    EXPECT_EQ(content.str(), "earlier\nfrom the core\n");

    // The directories in this path do not exist, so the file cannot be opened and the call must
    // say so.
    const auto refused = take(RedirectStderr((dir.path().toStdString() + "/no/such/dir/stderr.log").c_str()));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot open"), std::string::npos);
}

TEST_F(OstrelTest, TextsCanBeGivenBackFromAnyThreadAndOnlyOnce) {
    std::vector<char*> texts;
    texts.reserve(8);
    // These arguments are refused, so each call returns an error text. That gives eight live texts
    // without any options to look after.
    for (int i = 0; i < 8; ++i) texts.push_back(GetTunnelOptions("{}", 3, nullptr));
    EXPECT_EQ(OstrelLiveStringCount(), liveAtStart_ + 8);
    std::vector<std::thread> threads;
    threads.reserve(texts.size());
    // Each thread gets its own copy of the pointer and frees a different text, so the core's
    // bookkeeping is used from several threads at once.
    for (char* t : texts) threads.emplace_back([t] { FreeString(t); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(OstrelLiveStringCount(), liveAtStart_);
    FreeString(texts.front());  // given back twice: ignored, not a double free
    // An address the core never handed out. FreeString must recognise that and leave it alone,
    // since freeing stack memory would corrupt the process.
    char local[] = "not the core's";
    FreeString(local);
}

}  // namespace
