// The provider's life cycle on the fake system with the stand-in core.
#include "extension/extension_error.h"
#include "extension/file_logger/file_logger.h"
#include "platform/ostrel/libostrel.h"
#include "tests/extension/provider_fixture.h"
#include "tests/support/wait.h"

namespace sluicewaytest {
namespace {

using base::Json;
using namespace platform::netext;
namespace fs = std::filesystem;

// Drives a provider through start, sleep, wake, app messages and stop, and judges it from outside:
// by the settings the fake system received, the core's service state, the file log, the stored
// status and the recorded exit status. A typical test runs start() to its answer, uses
// provider->serviceID() to ask the core about that service, and ends with stop(), which tells
// whether the stop was answered. Faults travel inside the configuration text, and retry waits go
// into the shared wait record instead of taking real time. The numbers here are service states as
// OstrelServiceState() returns them.
constexpr int kStarted = 2, kPaused = 3, kClosed = 4;

TEST_F(ProviderTest, HandoffStartSeedsSetsUpAppliesAndConnects) {
    writeFile(resources_ / "rules" / "geoip-cn.srs", "abc");
    // Five bytes, the same length as the "kept!" already in the container, but with other content,
    // so a needless copy would show.
    writeFile(resources_ / "rules" / "geosite-ads.srs", "12345");
    // Only .srs files are seeded: this one must neither reach the working directory nor count in
    // the log line about bundled rule sets.
    writeFile(resources_ / "rules" / "notes.txt", "not a rule set");
    // Same size as the bundled one: counted and left as it is.
    writeFile(container_ / "working" / "rules" / "geosite-ads.srs", "kept!");

    const std::string config = coreConfig();
    auto provider = makeProvider();
    ASSERT_EQ(start(*provider, Json{{"config", config}}), std::nullopt);

    EXPECT_EQ(readFile(container_ / "working" / "rules" / "geoip-cn.srs"), "abc");
    EXPECT_EQ(readFile(container_ / "working" / "rules" / "geosite-ads.srs"), "kept!");
    EXPECT_FALSE(fs::exists(container_ / "working" / "rules" / "notes.txt"));
    EXPECT_TRUE(fs::exists(container_ / "stderr.log"));

    const auto applied = system_.appliedSettings();
    // The entries are optional, so one entry with a value means the settings were applied once and
    // not cleared since.
    ASSERT_EQ(applied.size(), 1u);
    ASSERT_TRUE(applied[0].has_value());
    const TunnelNetworkSettings& s = *applied[0];
    EXPECT_EQ(s.tunnelRemoteAddress, "127.0.0.1");
    EXPECT_EQ(s.mtu, 1400);
    ASSERT_TRUE(s.ipv4 && s.ipv6 && s.dns);
    EXPECT_EQ(s.ipv4->addresses, std::vector<std::string>{"172.19.0.1"});
    EXPECT_EQ(s.ipv4->subnetMasks, std::vector<std::string>{"255.255.255.252"});
    // Address and mask of zero match every destination, so all IPv4 traffic is routed to the
    // tunnel.
    EXPECT_EQ(s.ipv4->includedRoutes, (std::vector<IPv4Route>{{"0.0.0.0", "0.0.0.0"}}));
    EXPECT_EQ(s.ipv6->addresses, std::vector<std::string>{"fdfe:dcba:9876::1"});
    EXPECT_EQ(s.ipv6->networkPrefixLengths, std::vector<int>{126});
    EXPECT_EQ(*s.dns, (DnsSettings{{"172.19.0.2"}, {""}, true}));
    EXPECT_FALSE(s.proxy.has_value());

    const std::int64_t id = provider->serviceID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(OstrelServiceState(id), kStarted);
    EXPECT_EQ(OstrelMemoryLimit(), -1) << "a hand-off start keeps the memory limit off";
    // A string still live here would be one taken from the core during the start and not given
    // back.
    EXPECT_EQ(OstrelLiveStringCount(), 0);
    EXPECT_EQ(status(), "STARTED");

    const std::string working = (container_ / "working").string();
    // The 2 in the rule-set line counts the copied geoip-cn.srs and the untouched geosite-ads.srs.
    for (const std::string& line :
         {std::string("Starting tunnel"), "System extension mode: working dir " + working,
          std::string("System extension mode: 2 bundled rule-set(s) in place"),
          // The file log drops bracketed text, the DNS list with it.
          std::string("setUpTunnel: applying network settings (mtu=1400, v4=true, v6=true, dns=)"),
          "setUpTunnel: kvc fd=" + std::to_string(system_.tunnelFileDescriptor()),
          std::string("Service started successfully after 1 attempt(s)")})
        EXPECT_TRUE(logged(line)) << line;
    // The version line stands ahead of whatever the start itself writes.
    EXPECT_EQ(logTexts().front(), "App version: 1.0 (7)");

    // The core's own log: its INFO lines arrive, its DEBUG lines are filtered out.
    EXPECT_TRUE(waitLogged("INFO ostrel: service " + std::to_string(id) + " started"));
    // Checked after the wait above because the core's lines arrive in their own time: earlier,
    // this could pass merely because nothing had arrived.
    EXPECT_EQ(loggedCount("takes tunnel descriptor"), 0u);

    // The core starts the path monitor once its service runs; paths reach the core.
    ASSERT_TRUE(testsupport::waitUntil([&] { return monitors_.running() == 1; }));
    // wlp2s0 is listed first and so becomes the default interface; the two flags are expensive and
    // constrained, as the line below logs them.
    platform::NetworkPath wifi{platform::PathStatus::Satisfied, true, false, {{"wlp2s0", 3}, {"eth0", 2}}};
    EXPECT_EQ(monitors_.push(wifi), 1);
    EXPECT_TRUE(waitLogged("INFO ostrel: default interface wlp2s0 index 3 expensive true constrained false"));
    // The status outweighs the interface list: eth0 is present, yet the core reports no usable
    // network.
    EXPECT_EQ(
        monitors_.push(platform::NetworkPath{platform::PathStatus::Unsatisfied, true, true, {{"eth0", 2}}}),
        1);
    EXPECT_TRUE(waitLogged("INFO ostrel: no usable network"));

    // A hand-off stop ends the process with status 0 instead of answering.
    EXPECT_FALSE(stop(*provider, 1));
    // The recorded status begins at -1, so a 0 can only come from an exit call.
    EXPECT_EQ(exitStatus_->load(), 0);
    EXPECT_EQ(OstrelServiceState(id), kClosed);
    EXPECT_EQ(provider->serviceID(), 0);
    EXPECT_EQ(monitors_.running(), 0);
    EXPECT_EQ(status(), "STOPPED");
    const auto texts = logTexts();
    EXPECT_EQ(texts.back(), "System extension mode: exiting the extension process with the session");
    EXPECT_TRUE(logged("Stopping tunnel, reason: 1"));
    EXPECT_TRUE(logged("INFO ostrel: service " + std::to_string(id) + " closed"));
    EXPECT_EQ(OstrelLiveStringCount(), 0);
}

// Injected failures: the attempts, their log lines and the waits between them.
TEST_F(ProviderTest, FailedAttemptsRetryWithGrowingWaits) {
    struct Case {
        // Handed to coreConfig(): a number n fails the first n calls of that core function, a list
        // names the calls that fail.
        Json faults;
        int attempts;  // the attempt that succeeds, or 0 when all fail
        std::string firstFailure;
        // Carries the message of the last attempt, not the first; read only when `attempts` is 0.
        std::string finalError;
    };
    const std::vector<Case> cases = {
        {Json{{"new_service", 3}}, 4, "NewService returned 0: injected fault: NewService call 1", ""},
        {Json{{"service_start", {1, 2}}}, 3, "ServiceStart: injected fault: ServiceStart call 1", ""},
        {Json{{"get_tunnel_options", 10}}, 0, "GetTunnelOptions: injected fault: GetTunnelOptions call 1",
         "GetTunnelOptions: injected fault: GetTunnelOptions call 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::dumpJson(c.faults));
        // The core, the file log and the wait record outlive a provider, so each case starts them
        // afresh. Otherwise the second case would count five retry lines, its own two and three
        // from the first.
        OstrelResetTestState();
        extension::FileLogger::install({[p = container_] { return std::optional(p); }, "1.0", "7"});
        waits_->delays.clear();
        auto provider = makeProvider();
        const auto error = start(*provider, Json{{"config", coreConfig(c.faults)}});

        // Nine, not ten, when all fail: a wait and a retry line follow a failure only if another
        // attempt is to come.
        const int failures = c.attempts ? c.attempts - 1 : 9;
        std::vector<std::int64_t> expectedWaits;
        // The wait grows by 500 ms with each failure: three failures give 500, 1000 and 1500.
        for (int k = 1; k <= failures; ++k) expectedWaits.push_back(500 * k);
        EXPECT_EQ(waits_->delays, expectedWaits);
        EXPECT_EQ(loggedCount(", retrying..."), static_cast<std::size_t>(failures));
        EXPECT_TRUE(logged("Attempt 1/10 failed: " + c.firstFailure + ", retrying..."));
        EXPECT_TRUE(logged("Waiting 500ms before attempt 2/10"));
        // The last wait of the case: 1500ms before attempt 4/10 after three failures, 4500ms
        // before attempt 10/10 after nine.
        EXPECT_EQ(logged("Waiting " + std::to_string(500 * failures) + "ms before attempt " +
                         std::to_string(failures + 1) + "/10"),
                  true);
        if (c.attempts) {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_TRUE(
                logged("Service started successfully after " + std::to_string(c.attempts) + " attempt(s)"));
            const std::int64_t id = provider->serviceID();
            EXPECT_EQ(OstrelServiceState(id), kStarted);
            // Services made by failed attempts are closed, never left behind.
            if (c.faults.contains("service_start")) {
                // IDs count up, so after two failed starts the services id - 2 and id - 1 belong
                // to attempts 1 and 2. A failed NewService returns 0 and leaves no service to look
                // for.
                for (std::int64_t earlier = id - failures; earlier < id; ++earlier)
                    EXPECT_EQ(OstrelServiceState(earlier), kClosed) << earlier;
            }
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(*error, extension::extensionError(c.finalError));
            // 500 * (1 + 2 + ... + 9) = 500 * 45 = 22500.
            EXPECT_EQ(waits_->elapsed(), 22500);
            EXPECT_TRUE(logged("All 10 attempts failed"));
            // The tenth failure gets no failure line of its own. The wait line's "attempt 10/10"
            // is in lower case and does not match.
            EXPECT_EQ(loggedCount("Attempt 10/10"), 0u);
            EXPECT_EQ(provider->serviceID(), 0);
        }
        EXPECT_EQ(OstrelLiveStringCount(), 0);
        stop(*provider);
    }
}

// Here the system refuses, not the core: setUpTunnel answers -1 and that counts as a failed
// attempt, with the usual nine waits. The system's own text appears only in the log, once per
// attempt; the caller is told just about the -1.
TEST_F(ProviderTest, RefusedNetworkSettingsFailEveryAttempt) {
    system_.setSettingsOutcome(Error{"netextd", 1, "Invalid network settings"});
    auto provider = makeProvider();
    const auto error = start(*provider, Json{{"config", coreConfig()}});
    EXPECT_EQ(error, extension::extensionError("setUpTunnel returned -1"));
    EXPECT_EQ(loggedCount("setUpTunnel: setTunnelNetworkSettings failed: Invalid network settings"), 10u);
    EXPECT_EQ(waits_->elapsed(), 22500);
    stop(*provider);
}

// Exercises the resolver alone, without a provider. A "config" key in the options decides the
// matter even when its value is unusable; the provider configuration counts only when that key is
// absent.
TEST_F(ProviderTest, HandoffResolution) {
    struct Case {
        Json options, providerConfiguration;
        std::optional<std::string> config;  // none: no hand-off
        bool error = false;
    };
    // So {"config": 5} is an error although "B" is at hand, while {} or null options fall back to
    // "B".
    const std::vector<Case> cases = {
        {Json{{"config", "A"}}, Json{{"config", "B"}}, "A"},
        {Json::object(), Json{{"config", "B"}}, "B"},
        {nullptr, Json{{"config", "B"}}, "B"},
        {Json{{"config", ""}}, Json{{"config", "B"}}, std::nullopt, true},
        {Json{{"config", 5}}, Json{{"config", "B"}}, std::nullopt, true},
        {Json{{"config", nullptr}}, Json::object(), std::nullopt, true},
        {Json::object(), Json{{"config", ""}}, std::nullopt, true},
        {Json{{"other", 1}}, nullptr, std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::dumpJson(c.options) + " / " + base::dumpJson(c.providerConfiguration));
        TunnelProviderProtocol protocol{"bundle", "Kestrune", c.providerConfiguration};
        const auto r = extension::SystemExtensionHandoff::resolve(c.options, protocol);
        if (c.error) {
            ASSERT_FALSE(r.ok());
            // A number and a null get this same message, so it does not tell the causes apart.
            EXPECT_EQ(*r.error,
                      extension::extensionError("System extension handoff: handoff carries an empty config"));
            continue;
        }
        ASSERT_TRUE(r.ok());
        // Two layers: the result is ok, and the optional inside it says whether there is a
        // hand-off at all.
        ASSERT_EQ(r.value->has_value(), c.config.has_value());
        if (c.config) {
            EXPECT_EQ((*r.value)->config, *c.config);
        }
    }
}

// Three failures that are final at once, with no retry: a rejected hand-off, a missing container
// and a refused core setup.
TEST_F(ProviderTest, StartsThatEndBeforeAnyAttempt) {
    // A rejected hand-off, even with a good provider configuration.
    system_.setProtocolConfiguration(
        TunnelProviderProtocol{"bundle", "Kestrune", Json{{"config", coreConfig()}}});
    auto provider = makeProvider();
    EXPECT_EQ(start(*provider, Json{{"config", ""}}),
              extension::extensionError("System extension handoff: handoff carries an empty config"));
    // The hand-off is resolved before the start line is written, so a rejection leaves no such
    // line.
    EXPECT_FALSE(logged("Starting tunnel"));

    // No container.
    auto env = environment();
    env.container = [] { return std::optional<fs::path>(); };
    auto homeless = makeProvider(std::move(env));
    EXPECT_EQ(start(*homeless, Json{{"config", coreConfig()}}),
              extension::extensionError("Failed to get App Group container"));
    EXPECT_TRUE(logged("Error: Failed to get App Group container"));

    // Setup refuses a temporary folder that does not exist.
    env = environment();
    env.temporaryDirectory = container_ / "missing";
    auto lost = makeProvider(std::move(env));
    const auto setupError = start(*lost, Json{{"config", coreConfig()}});
    ASSERT_TRUE(setupError.has_value());
    // Only the prefix is compared, which leaves the wording of the core's own message open.
    EXPECT_TRUE(setupError->description.starts_with("libostrel Setup: ")) << setupError->description;
    // The three providers share the system, the wait record and the core, so these checks cover
    // all three starts.
    EXPECT_TRUE(system_.appliedSettings().empty());
    EXPECT_TRUE(waits_->delays.empty());
    EXPECT_EQ(OstrelLiveStringCount(), 0);
}

// The same provider is used throughout, so this also shows that a failed start and a stop do not
// keep a later start from working.
TEST_F(ProviderTest, WithoutHandoffTheUserDefaultsConfigureAndTheProcessStays) {
    auto provider = makeProvider();
    EXPECT_EQ(start(*provider, Json::object()), extension::extensionError("No configuration found"));
    EXPECT_TRUE(logged("Error: No configuration found"));
    // A hand-off start leaves -1 here. The limit is set before the configuration is looked up,
    // since this start fails for want of one.
    EXPECT_EQ(OstrelMemoryLimit(), 1);
    EXPECT_FALSE(logged("System extension mode: working dir " + (container_ / "working").string()));
    EXPECT_TRUE(system_.appliedSettings().empty());

    // A stop with no service running closes nothing and answers.
    EXPECT_TRUE(stop(*provider));
    EXPECT_EQ(status(), "STOPPED");
    EXPECT_EQ(exitStatus_->load(), -1);

    // Written after the failed start: the suite has to be read again at each start, not once per
    // provider.
    ASSERT_TRUE(suite_->setText(extension::kConfigKey, coreConfig()).ok());
    ASSERT_EQ(start(*provider, Json::object()), std::nullopt);
    const std::int64_t id = provider->serviceID();
    EXPECT_EQ(OstrelServiceState(id), kStarted);
    // A reason other than the default 1 is answered too: the hand-off decides whether the process
    // exits, not the reason.
    EXPECT_TRUE(stop(*provider, 9));
    EXPECT_EQ(OstrelServiceState(id), kClosed);
    EXPECT_EQ(exitStatus_->load(), -1);
}

// Stops a start that is parked in its first retry wait: the stop cancels the wait, lets the start
// end with its own error, and only then goes on to the exit.
TEST_F(ProviderTest, StopDuringStartCancelsItAndWaitsForIt) {
    // Must be set before the start; otherwise the waits pass at once and all ten attempts could be
    // over before the stop.
    waits_->hold = true;
    auto provider = makeProvider();
    // Every one of the ten attempts would fail, so the start cannot succeed by chance while the
    // stop is on its way.
    auto pending = beginStart(*provider, Json{{"config", coreConfig(Json{{"new_service", 10}})}});
    {
        // Waiting for the parked count, not for a length of time, makes sure the stop meets the
        // start inside its wait. The block releases the lock before the stop, because cancelling
        // needs the same mutex.
        std::unique_lock lock(waits_->mutex);
        ASSERT_TRUE(
            waits_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return waits_->parked == 1; }));
    }
    EXPECT_FALSE(stop(*provider));
    // The start has ended by the time the stop is through.
    ASSERT_TRUE(pending->isDone());
    EXPECT_EQ(answer(pending), extension::extensionError("The start was cancelled"));
    // A single entry: no further wait was begun after the cancelled one.
    EXPECT_EQ(waits_->delays, std::vector<std::int64_t>{500});
    EXPECT_EQ(loggedCount("Attempt 2/10"), 0u);
    EXPECT_EQ(exitStatus_->load(), 0);
    EXPECT_EQ(status(), "STOPPED");
}

TEST_F(ProviderTest, SleepAndWakeReachTheService) {
    auto provider = makeProvider();
    bool slept = false;
    // The callback has to run before sleep() returns, with or without a service, as the flag is
    // read on the next line.
    provider->sleep([&] { slept = true; });  // nothing runs yet: only answered
    EXPECT_TRUE(slept);
    provider->wake();

    // The injected fault hits the first close, so it has no effect until the stop at the end.
    ASSERT_EQ(start(*provider, Json{{"config", coreConfig(Json{{"service_close", 1}})}}), std::nullopt);
    const std::int64_t id = provider->serviceID();
    slept = false;
    provider->sleep([&] { slept = true; });
    EXPECT_TRUE(slept);
    EXPECT_EQ(OstrelServiceState(id), kPaused);
    provider->wake();
    EXPECT_EQ(OstrelServiceState(id), kStarted);

    // A failing close is logged and the stop goes on.
    stop(*provider);
    EXPECT_TRUE(logged("Error closing service: ServiceClose: injected fault: ServiceClose call 1"));
    EXPECT_EQ(status(), "STOPPED");
    EXPECT_EQ(exitStatus_->load(), 0);
}

TEST_F(ProviderTest, AppMessagesAnswerLogPullsAndEchoTheRest) {
    auto provider = makeProvider();
    extension::FileLogger::log("I", "hello");
    std::optional<std::string> reply;
    provider->handleAppMessage("log:0", [&](std::optional<std::string> r) { reply = std::move(r); });
    ASSERT_TRUE(reply.has_value());
    const auto parsed = base::parseJson(*reply);
    ASSERT_TRUE(parsed.ok());
    // The position from which the next pull should read, so that a reader gets only newer lines.
    EXPECT_EQ((*parsed)["next"], 2);
    provider->handleAppMessage("ping", [&](std::optional<std::string> r) { reply = std::move(r); });
    EXPECT_EQ(reply, "ping");
}

}  // namespace
}  // namespace sluicewaytest
