// Node selection in virtual time with proxy nodes on loopback: every reason of
// the connect-time decision with its log line, the promotion order by stage,
// the bounded wait of a connect, the failed-start window and the breaker,
// which survives a restart through the preference store.
#include "app/vpn/selection/choose_reorder.h"
#include "tests/app/vpn/selection/selection_fixture.h"

using namespace selectiontest;
using app::NodeSelection;

namespace {

struct NodeSelectionTest : SelectionFixture {
    // Five nodes in "auto" (a urltest group), a "Proxy" selector over it and a
    // "jp" country group; every node live unless a test samples it otherwise.
    std::vector<base::Json> nodes;
    std::string config;

    void SetUp() override {
        for (int i = 1; i <= 5; ++i) nodes.push_back(node("n" + std::to_string(i), livePort()));
        config =
            encode({group("Proxy", {"auto", "jp"}, "selector"), group("auto", {"n1", "n2", "n3", "n4", "n5"}),
                    group("jp", {"n4", "n5"}), nodes[0], nodes[1], nodes[2], nodes[3], nodes[4]});
    }

    // A reordered start as the dashboard runs it: decision, start asked for, outcome.
    void startAfterDecision(bool comesUp, bool sawStarting) {
        reorder(config);
        setStatus("STOPPED", true);
        if (sawStarting) setStatus("STARTING", true);
        if (comesUp) {
            setStatus("STARTED", false);
        } else {
            setStatus(sawStarting ? "STOPPED" : "INVALID", false);
        }
        settle();
    }
    void sampleAll(std::vector<std::optional<std::int64_t>> latencies) {
        for (std::size_t i = 0; i < latencies.size(); ++i) sample(nodes[i], latencies[i]);
    }
};

TEST_F(NodeSelectionTest, ReasonsBeforeTheGraphIsKnown) {
    EXPECT_EQ(reorder(config), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=not-attached stage=0 promoted=0 failed-last=0 nodes=0");

    attach();
    for (const std::string& bad : {std::string("not base64 at all!"), base::base64Encode("{not json"),
                                   base::base64Encode("[1,2]"), base::base64Encode("\xff\xfe")}) {
        EXPECT_EQ(reorder(bad), bad);
        EXPECT_EQ(lastConnectLine(),
                  "reordered=false reason=unparseable stage=0 promoted=0 failed-last=0 nodes=0")
            << bad;
    }
    const std::string noNodes =
        encode({group("auto", {"direct"}), base::Json{{"type", "direct"}, {"tag", "direct"}}});
    EXPECT_EQ(reorder(noNodes), noNodes);
    EXPECT_EQ(lastConnectLine(), "reordered=false reason=no-nodes stage=0 promoted=0 failed-last=0 nodes=0");
}

TEST_F(NodeSelectionTest, ReasonsOfTheEntryGroup) {
    attach();
    EXPECT_EQ(reorder(config, "n1"), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=entry-not-a-group stage=0 promoted=0 failed-last=0 nodes=5");

    // The quota test sees the upper-case code, so the lower-case tag locks the same way.
    restrictedCountries = {"JP"};
    EXPECT_EQ(reorder(config, "jp"), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=entry-locked stage=0 promoted=0 failed-last=0 nodes=5");

    const std::string onlyLocked = encode({group("auto", {"jp"}), group("jp", {"n1"}), nodes[0]});
    EXPECT_EQ(reorder(onlyLocked), onlyLocked);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=no-candidates stage=0 promoted=0 failed-last=0 nodes=1");
}

TEST_F(NodeSelectionTest, OkPromotesTheThreeFastestAndPushesTheDeadLast) {
    attach();
    // n2 is dead; n3 and n5 tie, so the earlier one in "outbounds" goes first.
    sampleAll({40, std::nullopt, 10, 30, 10});
    const std::string out = reorder(config);
    EXPECT_EQ(lastConnectLine(), "reordered=true reason=ok stage=0 promoted=3 failed-last=1 nodes=5");
    EXPECT_EQ(membersOf(out, "auto"), (std::vector<std::string>{"n3", "n5", "n4", "n1", "n2"}));
    EXPECT_EQ(membersOf(out, "Proxy"),
              (std::vector<std::string>{"auto", "jp"}));  // selectors keep their order

    // Applied once, the same plan finds nothing to move.
    EXPECT_EQ(reorder(out), out);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=order-unchanged stage=0 promoted=0 failed-last=0 nodes=5");
}

TEST_F(NodeSelectionTest, AnUnexpectedErrorAnswersTheInputUnchanged) {
    attach();
    sampleAll({50, 40, 30, 20, 10});
    auto b = bindings();
    b.isCountryRestricted = [](const std::string&) -> bool { throw std::runtime_error("quota state gone"); };
    selection().attach(std::move(b));
    EXPECT_EQ(reorder(config), config);
    EXPECT_EQ(lastConnectLine(), "reordered=false reason=error stage=0 promoted=0 failed-last=0 nodes=0");
}

TEST_F(NodeSelectionTest, AVpnOfAnotherAppInThePathStopsProbingAndReordering) {
    encoded = config;
    attach();
    connectivity->setConnections({ConnectionKind::wifi, ConnectionKind::vpn});
    EXPECT_TRUE(selection().vpnInPath());
    logs.clear();
    testsupport::run(selection().probeNodes("manual", std::nullopt, {}, 0ms));
    settle();
    EXPECT_EQ(probingLines("manual"), 0u);
    EXPECT_EQ(reorder(config), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=vpn-in-path stage=0 promoted=0 failed-last=0 nodes=5");
}

TEST_F(NodeSelectionTest, AConnectWithoutSamplesProbesItsCandidatesFirst) {
    // Nothing probed in the background: the connect probes the entry's nodes
    // and goes ahead once 3 answer ok.
    encoded = "";
    attach();
    ASSERT_EQ(selection().probeCache().size(), 0u);
    const std::string reversed = encode(
        {group("auto", {"n5", "n4", "n3", "n2", "n1"}), nodes[0], nodes[1], nodes[2], nodes[3], nodes[4]});
    const std::string out = reorder(reversed);
    EXPECT_EQ(probingLines("connect"), 1u);
    EXPECT_TRUE(logs.contains("NodeSelection: probing 5/5 nodes (connect)"));
    EXPECT_EQ(lastConnectLine().substr(0, 30), "reordered=true reason=ok stage");
    EXPECT_EQ(membersOf(out, "auto").size(), 5u);

    // Every candidate dead: each answers, the wait ends, nothing is reachable.
    app::NodeSelection::resetInstance();
    std::vector<base::Json> dead;
    for (int i = 1; i <= 4; ++i) dead.push_back(node("d" + std::to_string(i), deadPort()));
    const std::string deadConfig =
        encode({group("auto", {"d1", "d2", "d3", "d4"}), dead[0], dead[1], dead[2], dead[3]});
    attach();
    EXPECT_EQ(reorder(deadConfig), deadConfig);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=nothing-reachable stage=0 promoted=0 failed-last=0 nodes=4");
}

TEST_F(NodeSelectionTest, AConnectWaitsAtMostHalfASecondForSilentNodes) {
    attach();
    std::vector<base::Json> silent;
    for (int i = 1; i <= 3; ++i) silent.push_back(node("s" + std::to_string(i), silentPort()));
    const std::string silentConfig =
        encode({group("auto", {"s1", "s2", "s3"}), silent[0], silent[1], silent[2]});
    base::Shared<std::string> decision(selection().reorderForConnect(silentConfig, "auto"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return selection().inFlight() == 3; }));
    time.advance(499ms);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(decision.done());
    time.advance(1ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return decision.done(); }));
    EXPECT_EQ(*decision.peek(), silentConfig);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=nothing-reachable stage=0 promoted=0 failed-last=0 nodes=3");
    EXPECT_EQ(selection().inFlight(), 3);  // the probes go on; the connect does not wait for them
}

TEST_F(NodeSelectionTest, StagesRiseWithSuccessAndFallBackAfterHalfAnHourDown) {
    attach();
    sampleAll({50, 40, 30, 20, 10});
    startAfterDecision(true, true);  // reordered at stage 0 and came up
    EXPECT_EQ(selection().currentStage(), 1);
    setStatus("STOPPED", false);
    settle();
    sampleAll({std::nullopt, 10, 20, 30, 40});
    reorder(config);
    EXPECT_EQ(lastConnectLine(), "reordered=true reason=ok stage=1 promoted=4 failed-last=1 nodes=5");

    // A start that came up without a reordered configuration moves to stage 2,
    // where nothing is promoted and only known-dead nodes move.
    sampleAll({50, 40, 30, 20, 10});
    reorder(config, "n1");  // not a group: no reorder
    setStatus("STOPPED", true);
    setStatus("STARTED", false);
    EXPECT_EQ(selection().currentStage(), 2);
    setStatus("STOPPED", false);
    settle();
    sampleAll({50, 40, 30, 20, 10});
    reorder(config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=nothing-to-reorder stage=2 promoted=0 failed-last=0 nodes=5");

    advance(NodeSelection::kStageResetIdle);
    sampleAll({50, 40, 30, 20, 10});
    reorder(config);
    EXPECT_EQ(lastConnectLine(), "reordered=true reason=ok stage=0 promoted=3 failed-last=0 nodes=5");
}

TEST_F(NodeSelectionTest, ARetryAfterAFailedReorderedStartGoesWithTheConfigurationAsDelivered) {
    attach();
    sampleAll({50, 40, 30, 20, 10});
    startAfterDecision(false, true);
    EXPECT_TRUE(logs.contains("NodeSelection: reordered start did not come up (hard=1 soft=0)"));

    advance(100s);
    sampleAll({50, 40, 30, 20, 10});
    EXPECT_EQ(reorder(config), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=retry-after-failed-start stage=0 promoted=0 failed-last=0 nodes=5");
    // Asking for that start ends the window at once.
    setStatus("STOPPED", true);
    setStatus("STARTED", false);
    EXPECT_FALSE(selection().failedStartAtMs());

    // Without the retry, the window ends 120 s after the failure. (The retry came
    // up unreordered, so stage 2 now only moves the dead n1 back.)
    setStatus("STOPPED", false);
    settle();
    sampleAll({std::nullopt, 10, 20, 30, 40});
    startAfterDecision(false, false);
    EXPECT_TRUE(logs.contains("NodeSelection: reordered start did not come up (hard=1 soft=1)"));
    advance(121s);
    sampleAll({std::nullopt, 10, 20, 30, 40});
    reorder(config);
    EXPECT_EQ(lastConnectLine().substr(0, 24), "reordered=true reason=ok");
}

TEST_F(NodeSelectionTest, TheBreakerOpensAfterThreeSoftOrTwoHardFailures) {
    attach();
    auto failSoftly = [&] {
        sampleAll({50, 40, 30, 20, 10});
        startAfterDecision(false, false);
        advance(121s);
    };
    failSoftly();
    failSoftly();
    EXPECT_FALSE(selection().isBreakerOpen());
    EXPECT_EQ(selection().softFailures(), 2);
    // A reordered start that comes up clears both counts.
    sampleAll({50, 40, 30, 20, 10});
    startAfterDecision(true, true);
    EXPECT_EQ(selection().softFailures(), 0);
    setStatus("STOPPED", false);
    settle();

    failSoftly();
    failSoftly();
    failSoftly();
    EXPECT_TRUE(selection().isBreakerOpen());
    EXPECT_TRUE(logs.contains("NodeSelection: reordered start did not come up (hard=0 soft=3)"));
    EXPECT_TRUE(logs.contains("NodeSelection: breaker open: node selection off until "));
    EXPECT_EQ(prefs->getInteger(NodeSelection::kBreakerKey), selection().breakerUntilMs());

    // Two hard failures on a fresh object.
    app::NodeSelection::resetInstance();
    prefs->remove(NodeSelection::kBreakerKey);
    attach();
    for (int i = 0; i < 2; ++i) {
        sampleAll({50, 40, 30, 20, 10});
        startAfterDecision(false, true);
        advance(121s);
    }
    EXPECT_TRUE(selection().isBreakerOpen());
}

TEST_F(NodeSelectionTest, TheBreakerSurvivesARestartUntilItsTimePasses) {
    attach();
    for (int i = 0; i < 2; ++i) {
        sampleAll({50, 40, 30, 20, 10});
        startAfterDecision(false, true);
        advance(121s);
    }
    ASSERT_TRUE(selection().isBreakerOpen());
    const auto until = *selection().breakerUntilMs();

    // A new start of App: a fresh object over the reopened store file.
    app::NodeSelection::resetInstance();
    openStore();
    encoded = config;
    logs.clear();
    attach();
    EXPECT_EQ(selection().breakerUntilMs(), until);
    EXPECT_EQ(probingLines("app-open"), 0u);  // no background probing while open
    EXPECT_EQ(reorder(config), config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=breaker-open stage=0 promoted=0 failed-last=0 nodes=0");
    // Open and detached: still "breaker-open".
    selection().detach();
    reorder(config);
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=breaker-open stage=0 promoted=0 failed-last=0 nodes=0");

    time.advance(NodeSelection::kBreakerDuration);
    attach();
    EXPECT_FALSE(selection().isBreakerOpen());
    sampleAll({50, 40, 30, 20, 10});
    reorder(config);
    EXPECT_EQ(lastConnectLine().substr(0, 24), "reordered=true reason=ok");
}

TEST_F(NodeSelectionTest, AStoredBreakerThatIsNoTimeLeavesItClosed) {
    for (std::int64_t stored : {std::int64_t{-5}, std::int64_t{9'000'000'000'000'000'000}}) {
        app::NodeSelection::resetInstance();
        ASSERT_TRUE(prefs->setInteger(NodeSelection::kBreakerKey, stored).ok());
        attach();
        EXPECT_FALSE(selection().isBreakerOpen()) << stored;
    }
    app::NodeSelection::resetInstance();
    ASSERT_TRUE(prefs->setText(NodeSelection::kBreakerKey, "tomorrow").ok());
    attach();
    EXPECT_FALSE(selection().isBreakerOpen());
}

TEST_F(NodeSelectionTest, ATunnelStartDuringARunDropsItsAnswers) {
    std::vector<base::Json> slow;
    for (int i = 1; i <= 2; ++i) slow.push_back(node("s" + std::to_string(i), silentPort()));
    encoded = encode({group("auto", {"s1", "s2"}), slow[0], slow[1]});
    selection().attach(bindings());
    tunnel.notify();
    ASSERT_TRUE(testsupport::waitUntil([&] { return selection().inFlight() == 2; }));
    setStatus("STOPPED", true);  // the start asked for cancels the run
    ASSERT_TRUE(testsupport::waitUntil([&] { return selection().inFlight() == 0; }));
    EXPECT_EQ(selection().probeCache().size(), 0u);
    EXPECT_EQ(app::ProbeScheduler::shared().running(), 0);  // the sockets went with the aborted jobs
}

TEST_F(NodeSelectionTest, BeforeTheFirstStatusTheHostIsAskedOnce) {
    encoded = config;
    hostAnswer = "STARTED";
    selection().attach(bindings());
    settle();
    EXPECT_EQ(hostAsks, 1);
    EXPECT_EQ(probingLines("app-open"), 0u);
    testsupport::run(selection().probeNodes("again"));
    EXPECT_EQ(hostAsks, 1);  // asked before and not idle: the run ends
    tunnel.notify();         // the provider's first notification
    testsupport::run(selection().probeNodes("again"));
    settle();
    EXPECT_EQ(probingLines("again"), 1u);
}

TEST(ChooseReorder, StageOnePromotesSixAndClassesOrderTheRest) {
    app::OutboundGraph graph;
    std::map<std::string, app::LatencySample> samples;
    app::OutboundGroup all{"auto", "urltest", {}};
    for (int i = 0; i < 8; ++i) {
        app::OutboundNode n;
        n.tag = "n" + std::to_string(i);
        n.server = "h" + std::to_string(i);
        n.serverPort = 1;
        n.index = i + 1;
        graph.nodeIndexByTag[n.tag] = graph.nodes.size();
        graph.nodes.push_back(n);
        all.members.push_back(n.tag);
        if (i < 7) samples[app::nodeKey(n)] = {true, 100 - i};
    }
    graph.groupIndexByTag["auto"] = 0;
    graph.groups.push_back(all);
    const auto plan = app::chooseReorder("auto", {}, 1, graph, samples);
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.promoted, (std::vector<std::string>{"n6", "n5", "n4", "n3", "n2", "n1"}));
    EXPECT_TRUE(plan.failed.empty());
}

}  // namespace
