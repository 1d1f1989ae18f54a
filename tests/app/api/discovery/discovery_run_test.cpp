// The outcomes of a discovery run against the backend's stand-ins: each row of
// the outcome table with its step events, status and last log lines.
#include <gtest/gtest.h>

#include "tests/app/api/discovery/discovery_fixture.h"

namespace discoverytest {
namespace {

using app::DiscoveryFailureReason;
using app::NetworkStatus;

// Runs that go through the numbered steps close with this line. The cached-first shortcut and the
// first-time bypass end on their own banner instead, so their tests compare lastLines(1) without
// it.
constexpr const char* kProcessEnded = "========== Discovery Process Ended ==========";

// Scans forward and lets each later event overwrite the earlier one, so inProgress followed by
// failed gives failed. A step with no event at all also returns pending, so that value can mean
// "never published".
StepStatus lastStatusOf(const std::vector<app::DiscoveryStepState>& events, DiscoveryStepType step) {
    StepStatus status = StepStatus::pending;
    for (const auto& e : events)
        if (e.step == step) status = e.status;
    return status;
}

TEST_F(DiscoveryTest, CachedEndpointThatAnswersSkipsEveryNetworkStep) {
    grownUp();
    cachedEndpoint("edge-01");
    // The status list is compared exactly below, so whatever the setup emitted has to go before
    // the run starts.
    statuses_.clear();
    discover();

    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
    EXPECT_FALSE(nm().hasFailed());
    EXPECT_FALSE(nm().lastFailure());
    EXPECT_FALSE(nm().isRunning());
    EXPECT_EQ(lastLines(1),
              std::vector<std::string>{"========== Discovery Complete (Cached endpoint first) =========="});
    EXPECT_EQ(publicServiceRequests(), 0u);
    // One probe across all hosts: once the cached endpoint answers, neither the initial endpoint
    // nor any seed candidate is asked.
    EXPECT_EQ(backend()->requestsTo("GET /ed25519.pub").size(), 1u);
    // The comparison covers order as well as content. verifyingEndpoint opens the run and closes
    // it as the last event, and the five steps that were not needed are still published as
    // skipped, so a listener gets a final state for each of them.
    const std::vector<app::DiscoveryStepState> expected{
        {DiscoveryStepType::verifyingEndpoint, StepStatus::inProgress},
        {DiscoveryStepType::detectingNetwork, StepStatus::skipped},
        {DiscoveryStepType::checkingPermission, StepStatus::skipped},
        {DiscoveryStepType::testingCloudflare, StepStatus::skipped},
        {DiscoveryStepType::testingBitly, StepStatus::skipped},
        {DiscoveryStepType::testingGithub, StepStatus::skipped},
        {DiscoveryStepType::discoveringEndpoint, StepStatus::success},
        {DiscoveryStepType::verifyingEndpoint, StepStatus::success},
    };
    EXPECT_EQ(steps_, expected);
    EXPECT_EQ(statuses_, (std::vector<NetworkStatus>{NetworkStatus::discovering, NetworkStatus::connected}));

    // The quick start schedules the pool's background refresh 10 s later.
    EXPECT_TRUE(nm().discovery().seedPoolRefreshTimer.active());
    // Advancing the virtual clock only makes the refresh timer fire. The download it starts
    // finishes later, which is why its log line is polled for instead of being checked at once.
    time_.advance(10s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return loggedPrefix("[Seed pool] Refreshed via ["); }));
    EXPECT_TRUE(logged("[Seed pool] Refreshed via [GitHub Raw (" + devbackend::signpostHost() + ")]"));
    // What is stored is the normalised pool, not the raw body of the seed file. The stamp can be
    // compared for equality because the wall clock does not move between the write and this read.
    EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), app::parseSeedPool(devbackend::defaultSeedFile()));
    EXPECT_EQ(prefs()->getInteger(app::kSeedPoolRefreshedAtKey), base::Timers::instance().wallMs());
}

TEST_F(DiscoveryTest, CustomProbeChecksTheCachedEndpointOnly) {
    grownUp();
    cachedEndpoint("edge-01");
    std::vector<std::string> asked;
    // The closure is a coroutine: url is a parameter by value and so lives in the coroutine frame,
    // but the captured reference lives in the closure object, and both that object and asked must
    // outlast the probe. It answers false for every URL, so the single entry in asked shows that
    // the later verification does not go through it.
    discover([&asked](std::string url) -> QCoro::Task<bool> {
        asked.push_back(url);
        co_return false;
    });
    EXPECT_EQ(asked, std::vector<std::string>{apiUrl("edge-01")});
    EXPECT_TRUE(
        logged("[Cached-first] Cached endpoint did not answer - running the full discovery pipeline"));
    // Step 14 asks again with the standard probe, which the backend answers.
    EXPECT_EQ(lastLines(2),
              (std::vector<std::string>{"========== Discovery Complete (Cached) ==========", kProcessEnded}));
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
}

TEST_F(DiscoveryTest, FirstTimeBypassBelowTwentyOpensNeverPersists) {
    struct Case {
        std::optional<int> stored;  // "app_open_count" before the run
        bool bypass;
    };
    // The threshold is compared with the count after this opening has been added: nothing stored
    // gives 1 and 18 gives 19, both below 20 and bypassed, while 19 gives 20 and takes the full
    // pipeline.
    for (const Case c : {Case{std::nullopt, true}, Case{18, true}, Case{19, false}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // An opening is counted once per process, so each row needs a new one; without it the
        // second row would find its stored count unchanged.
        freshProcess(false);
        if (c.stored)
            ASSERT_TRUE(prefs()->setInteger(app::kAppOpenCountKey, *c.stored).ok());
        else
            (void)prefs()->remove(app::kAppOpenCountKey);
        discover();

        const int opened = c.stored.value_or(0) + 1;
        EXPECT_EQ(prefs()->getInteger(app::kAppOpenCountKey), opened);
        EXPECT_TRUE(logged("App open count: " + std::to_string(opened) + " (bypass threshold: 20)"));
        if (c.bypass) {
            EXPECT_EQ(nm().baseUrl(), settings::kInitialBaseUrl);
            EXPECT_EQ(lastLines(1),
                      std::vector<std::string>{
                          "========== Discovery Bypassed (Initial Endpoint Verified) =========="});
            // The bypass puts the initial endpoint in force in memory only. A later start
            // therefore finds no cached endpoint left behind by it.
            EXPECT_FALSE(prefs()->contains(app::kApiEndpointKey));
            EXPECT_EQ(publicServiceRequests(), 0u);
        } else {
            EXPECT_EQ(nm().baseUrl(), apiUrl("edge-03"));
            EXPECT_FALSE(logged("Bypassing endpoint discovery for first-time user experience"));
            // The seed is stored, not the URL built from it; the base URL has to be derived again
            // from the seed when it is read back.
            EXPECT_EQ(prefs()->getText(app::kApiEndpointKey), seedOf("edge-03"));
        }
        // The opening is counted once per process.
        discover();
        EXPECT_EQ(prefs()->getInteger(app::kAppOpenCountKey), opened);
    }
}

TEST_F(DiscoveryTest, BypassAfterAFailedCachedEndpointForgetsIt) {
    // grownUp() is left out on purpose of the case: with a low opening count the bypass is still
    // open once the cached endpoint's probe has failed.
    cachedEndpoint("edge-01");
    failProbe("edge-01");
    discover();
    EXPECT_TRUE(
        logged("Cached endpoint failed its probe and the initial endpoint verified - forgetting the "
               "persisted endpoint"));
    EXPECT_FALSE(prefs()->contains(app::kApiEndpointKey));
    EXPECT_EQ(nm().baseUrl(), settings::kInitialBaseUrl);
}

TEST_F(DiscoveryTest, WithoutPreferencesEveryRunTriesTheInitialEndpointAndWritesNothing) {
    grownUp();
    // grownUp() has left a count of 25 in the store, which would rule the bypass out. With no
    // preferences attached the run cannot read that count and treats the start as a first one, so
    // the initial endpoint is tried and, failing here, hands over to the full pipeline.
    nm().setPreferences(nullptr);
    failProbe("dev");  // the initial endpoint's host
    discover();
    EXPECT_TRUE(logged("Bypassing endpoint discovery for first-time user experience"));
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-03"));
    testsupport::run(app::loadDiscoveryState());
    // prefs() still reaches the store that the manager was detached from. A count of 25 rather
    // than 26 shows that neither the run nor loadDiscoveryState() recorded an opening.
    EXPECT_EQ(prefs()->getInteger(app::kAppOpenCountKey), 25);
    EXPECT_FALSE(prefs()->contains(app::kApiEndpointKey));
}

TEST_F(DiscoveryTest, OfflineStartGivesNoNetwork) {
    grownUp();
    cachedEndpoint("edge-01");
    // The cached endpoint is asked before the connection type is looked at. If this probe
    // succeeded, the run would end there and never report the missing network.
    failProbe("edge-01");
    connectivity_->setConnections({platform::ConnectionKind::none});
    discover();

    ASSERT_TRUE(nm().lastFailure());
    EXPECT_EQ(nm().lastFailure()->reason, DiscoveryFailureReason::noNetwork);
    EXPECT_EQ(app::discoveryFailureText(*nm().lastFailure()),
              "DiscoveryFailure(reason: DiscoveryFailureReason.noNetwork, detail: null)");
    EXPECT_TRUE(nm().hasFailed());
    // A connection loss keeps the endpoint in force.
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
    EXPECT_EQ(statuses_.back(), NetworkStatus::offline);
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{"[Step 1/7] FAILED - No network connection detected",
                                                      kProcessEnded}));
    EXPECT_EQ(lastStatusOf(steps_, DiscoveryStepType::detectingNetwork), StepStatus::failed);
    EXPECT_EQ(publicServiceRequests(), 0u);
}

TEST_F(DiscoveryTest, CachedEndpointVerifiedInStepSix) {
    grownUp();
    cachedEndpoint("edge-01");
    // Only the first request fails. The cached-first attempt is lost, the run goes through the
    // steps, and the second request in step 6 is answered, which gives the "(Cached)" banner and
    // not the "(Cached endpoint first)" one.
    failProbe("edge-01", 1);
    discover();
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
    EXPECT_FALSE(nm().hasFailed());
    EXPECT_EQ(statuses_.back(), NetworkStatus::connected);
    EXPECT_EQ(lastLines(2),
              (std::vector<std::string>{"========== Discovery Complete (Cached) ==========", kProcessEnded}));
    EXPECT_TRUE(logged("[Step 1/7] SUCCESS - Network type: WiFi"));
    EXPECT_TRUE(logged("[Step 3/7] SUCCESS - Location: AU (SYD)"));
}

TEST_F(DiscoveryTest, WinnersArePersisted) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string winner;
        std::string completeLine;
        std::string savedLine;
    };
    // Each row takes away one more source than the row before: seeds from GitHub, then the
    // fallback list, then the pool stored by an earlier run. The winner shows the order in which
    // the three are consulted.
    const std::vector<Case> cases{
        {"primary", [] {}, "edge-03",
         "========== Discovery Complete (Primary) ==========", "[Step 7/7] Endpoint saved to cache"},
        {"fallback", [this] { failAllSeedSources(); }, "fallback-01",
         "========== Discovery Complete (Fallback) ==========",
         "[Step 7/7] SUCCESS - Fallback endpoint " + seedOf("fallback-01") + " saved to cache"},
        {"persisted pool",
         [this] {
             failAllSeedSources();
             failFallbacks();
             // ASSERT_TRUE may be used here because the lambda returns void. On failure it leaves
             // only the lambda, and the row then goes on to discover().
             ASSERT_TRUE(prefs()
                             ->setText(app::kSeedPoolCacheKey, seedOf("pool-01") + "\n" +
                                                                   seedOf("fallback-02") + "\n" +
                                                                   seedOf("pool-02") + "\n")
                             .ok());
         },
         "pool-02", "========== Discovery Complete (Persisted pool) ==========",
         "[Step 7/7] SUCCESS - Persisted-pool endpoint " + seedOf("pool-02") + " saved to cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshProcess();
        grownUp();
        c.arrange();
        discover();
        EXPECT_EQ(nm().baseUrl(), apiUrl(c.winner));
        EXPECT_EQ(prefs()->getText(app::kApiEndpointKey), seedOf(c.winner));
        // In the last two rows every seed source failed on the way. A verified endpoint has to
        // wipe that recorded failure, otherwise a working connection would still be shown as
        // blocked.
        EXPECT_FALSE(nm().hasFailed());
        // The streamed text is evaluated only when the expectation fails, which is exactly when
        // lastFailure() holds a value, so the dereference never meets an empty optional.
        EXPECT_FALSE(nm().lastFailure()) << app::discoveryFailureText(*nm().lastFailure());
        EXPECT_TRUE(logged(c.savedLine)) << dumpLog();
        EXPECT_EQ(lastLines(2), (std::vector<std::string>{c.completeLine, kProcessEnded}));
        const auto snapshot = nm().stepSnapshot();
        EXPECT_EQ(snapshot.at(DiscoveryStepType::verifyingEndpoint).status, StepStatus::success);
        EXPECT_EQ(snapshot.at(DiscoveryStepType::discoveringEndpoint).status, StepStatus::success);
    }
}

TEST_F(DiscoveryTest, NothingVerifiedKeepsTheFirstBlockedService) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DiscoveryFailureReason reason;
        std::string detail;
    };
    // The first three rows capture this lambda by reference, so it has to be declared before the
    // table and live as long as it.
    auto failEveryApi = [this] {
        for (const auto& label : devbackend::apiLabels()) failProbe(label);
    };
    // In all four rows no API host answers, so serverUnreachable would fit each of them. It is
    // reported only in the last row: a service found blocked earlier in the run keeps its place as
    // the reason and is not overwritten by the later verification failure.
    const std::vector<Case> cases{
        {"trace",
         [&] {
             failEveryApi();
             backend()->script("GET *", Answer::drop(), devbackend::traceHost());
         },
         DiscoveryFailureReason::cloudflareBlocked, "Cloudflare CDN unreachable"},
        {"signpost",
         [&] {
             failEveryApi();
             failHost(devbackend::signpostHost(), 500);
         },
         DiscoveryFailureReason::bitlyBlocked, devbackend::signpostHost() + " unreachable"},
        {"seed file",
         [&] {
             failEveryApi();
             failAllSeedSources();
         },
         DiscoveryFailureReason::githubBlocked, "GitHub/CDN unreachable"},
        {"api only", failEveryApi, DiscoveryFailureReason::serverUnreachable,
         "API server verification failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Besides the manager, the scripted failures of the previous row must be gone. The last
        // row would otherwise still see the seed sources failing and report githubBlocked.
        freshProcess();
        grownUp();
        (void)prefs()->remove(app::kSeedPoolCacheKey);
        c.arrange();
        discover();
        // There was no cached endpoint to keep, so the failed run leaves no base URL at all; the
        // offline case above differs in that it started with one.
        EXPECT_FALSE(nm().baseUrl());
        EXPECT_TRUE(nm().hasFailed());
        ASSERT_TRUE(nm().lastFailure());
        EXPECT_EQ(nm().lastFailure()->reason, c.reason);
        EXPECT_EQ(nm().lastFailure()->detail, c.detail);
        EXPECT_EQ(lastLines(4), (std::vector<std::string>{
                                    "[Step 6/7] FAILED - All endpoints failed",
                                    "[Step 7/7] FAILED - No valid endpoint found",
                                    "========== Discovery Complete (FAILED) - Reason: " +
                                        app::discoveryFailureText(*nm().lastFailure()) + " ==========",
                                    kProcessEnded}));
        const auto snapshot = nm().stepSnapshot();
        EXPECT_EQ(snapshot.at(DiscoveryStepType::discoveringEndpoint).status, StepStatus::failed);
        EXPECT_EQ(snapshot.at(DiscoveryStepType::verifyingEndpoint).status, StepStatus::failed);
    }
}

TEST_F(DiscoveryTest, ErrorDuringTheStepsIsCaughtAndLogged) {
    grownUp();
    QObject::connect(&nm(), &app::NetworkManager::stepChanged, &nm(), [](app::DiscoveryStepState s) {
        if (s.step == DiscoveryStepType::testingCloudflare && s.status == StepStatus::inProgress)
            throw std::runtime_error("listener broke");
    });
    discover();
    // The error path has to clear the running flag too. If it stayed set, later calls to
    // discoverEndpoint() would return at once as "already in progress".
    EXPECT_FALSE(nm().isRunning());
    EXPECT_TRUE(nm().hasFailed());
    ASSERT_TRUE(nm().lastFailure());
    // An exception that belongs to no particular service is filed as unknown, and its what() text
    // becomes the detail and the end of the log line.
    EXPECT_EQ(nm().lastFailure()->reason, DiscoveryFailureReason::unknown);
    EXPECT_EQ(nm().lastFailure()->detail, "listener broke");
    EXPECT_EQ(statuses_.back(), NetworkStatus::offline);
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                "ERROR - Discovery failed with exception: listener broke", kProcessEnded}));
}

TEST_F(DiscoveryTest, SecondCallDuringARunSkipsAndRediscoveryWaits) {
    grownUp();
    // The trace service hangs until its 10 s limit passes in virtual time.
    backend()->script("GET *", Answer::hang(), devbackend::traceHost());
    base::Shared<void> first(app::discoverEndpoint());
    // Waiting for the trace request makes sure the first run is really in the middle of its steps
    // when the second call comes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsFor(devbackend::traceHost()) == 1; }));
    base::Shared<void> second(app::discoverEndpoint());
    // The skipped call finishes without waiting, so being done says nothing about an endpoint
    // being in place. rediscoverEndpoint() below stays pending until the running discovery has
    // ended.
    EXPECT_TRUE(second.done());
    EXPECT_TRUE(logged("Discovery already in progress, skipping"));

    base::Shared<void> again(app::rediscoverEndpoint());
    EXPECT_FALSE(again.done());
    time_.advance(10s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return again.done(); })) << dumpLog();
    EXPECT_TRUE(first.done());
    // The caller goes on with an endpoint in place.
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-03"));
    // Three calls, one run: the rediscovery waited for the first run and used its result instead
    // of starting another.
    EXPECT_EQ(nm().discovery().runCount, 1);
}

TEST_F(DiscoveryTest, ReRunInALiveProcessDropsPooledConnections) {
    grownUp();
    discover();
    EXPECT_FALSE(logged("Re-run of discovery in a live process - dropping pooled connections"));
    // Taken between the two runs, this handle lets the test see both effects of the re-run: a new
    // client is handed out, and the old one has been asked to close.
    const auto before = app::sharedHttpClient();
    discover();
    EXPECT_TRUE(logged("Re-run of discovery in a live process - dropping pooled connections"));
    EXPECT_NE(app::sharedHttpClient(), before);
    EXPECT_TRUE(before->closeRequested());
}

}  // namespace
}  // namespace discoverytest
