// The expiry disconnect and the dashboard's life cycle against the development
// backend and a scripted host, in virtual time.
#include "app/foundation/startup_trace.h"
#include "app/screens/dashboard/nodes/dashboard_lifecycle.h"
#include "app/screens/dashboard/nodes/expiry_guard.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "base/log.h"
#include "tests/app/screens/dashboard/nodes/nodes_fixture.h"

using namespace std::chrono_literals;
using app::DashboardLifecycle;
using app::ExpiryGuard;

namespace {

// Reads QObject's protected receiver count from outside.
struct ReceiverCount : QObject {
    static int of(const QObject* sender, const char* signal) {
        return (sender->*(&ReceiverCount::receivers))(signal);
    }
};

struct Lifecycle : nodestest::NodesFixture {
    std::unique_ptr<DashboardLifecycle> life;
    std::string noticeText =
        "Your membership has expired, so the connection was closed. Please renew to reconnect.";

    void SetUp() override {
        nodestest::NodesFixture::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's own road screen is not the one under test.
        screen->dispose();
        // The refresh after the notice keeps the record as the test sets it.
        backend->script("GET /member", devbackend::Answer::envelope(500, "Internal error"));
    }
    void TearDown() override {
        life.reset();
        nodestest::NodesFixture::TearDown();
    }
    void start() {
        life = std::make_unique<DashboardLifecycle>(services(), page.data());
        life->init();
        ASSERT_TRUE(testsupport::waitUntil([&] { return life->expiry()->checking(); }));
        settle();
    }
    void expireIn(std::int64_t ms) { account.user["expired_at"] = isoIn(ms); }
    int ostrelListeners() { return ReceiverCount::of(&ostrel(), SIGNAL(changed())); }
};

TEST_F(Lifecycle, AnExpiryWhileStartedStopsTheTunnelWithinAMinuteAndWarnsOncePerEpisode) {
    tunnelIs("STARTED");
    stopsTakeEffect();
    expireIn(30'000);
    start();
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);

    time.advance(59s);
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
    time.advance(1s);  // the 60 s check finds the expiry past
    ASSERT_TRUE(testsupport::waitUntil([&] { return ostrel().status() == app::TunnelStatus::Stopped; }));
    ASSERT_TRUE(time.advanceUntil([&] { return !life->expiry()->expiryDisconnectRunning(); }, 200ms));
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 1u);
    EXPECT_EQ(toast(), noticeText);
    EXPECT_TRUE(life->expiry()->expiryNoticeShown());
    // Then the membership is refreshed (the backend refuses here, which changes nothing).
    ASSERT_TRUE(testsupport::waitUntil([&] { return nodes->refreshesDone == 1; }));
    EXPECT_EQ(requestsTo("GET /member"), 1u);
    settle();

    // Same episode: started again, stopped again at the next check, no second warning.
    messenger().hideCurrent();
    tunnelIs("STARTED");
    time.advance(60s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return ostrel().status() == app::TunnelStatus::Stopped; }));
    ASSERT_TRUE(time.advanceUntil([&] { return !life->expiry()->expiryDisconnectRunning(); }, 200ms));
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 2u);
    EXPECT_EQ(toast(), "");

    // Renewed: the account's change ends the episode; the next expiry warns again.
    expireIn(86'400'000);
    emit nodes->changed();
    EXPECT_FALSE(life->expiry()->expiryNoticeShown());
    tunnelIs("STARTED");
    expireIn(-1000);
    emit nodes->changed();  // the listener checks at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return ostrel().status() == app::TunnelStatus::Stopped; }));
    ASSERT_TRUE(time.advanceUntil([&] { return !life->expiry()->expiryDisconnectRunning(); }, 200ms));
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 3u);
    EXPECT_EQ(toast(), noticeText);
    ASSERT_TRUE(testsupport::waitUntil([&] { return nodes->refreshesDone == 2; }));
    settle();
}

TEST_F(Lifecycle, AStopNotConfirmedWithinTwoSecondsWarnsNothingAndIsRetriedAtTheNextCheck) {
    base::LogCapture logs;
    tunnelIs("STARTED");  // stopOstrel answers true but the tunnel stays "STARTED"
    expireIn(-1000);
    start();  // the first check runs at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 1u; }));
    settle();
    time.advance(1900ms);
    settle();
    EXPECT_TRUE(life->expiry()->expiryDisconnectRunning());
    // A change meanwhile does not start a second disconnect.
    emit nodes->changed();
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 1u);
    ASSERT_TRUE(time.advanceUntil([&] { return !life->expiry()->expiryDisconnectRunning(); }, 200ms, 100ms));
    EXPECT_TRUE(logs.contains(
        "[Dashboard] expiry disconnect not confirmed (tunnel still STARTED); will retry on the next check"));
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(life->expiry()->expiryNoticeShown());

    // The return to the foreground is such a check.
    life->onAppLifecycleChanged(Qt::ApplicationActive);
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 2u; }));
}

TEST_F(Lifecycle, AnExpiredMembershipWithAStoppedTunnelNeedsNothing) {
    expireIn(-1000);
    start();
    time.advance(60s);
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
    EXPECT_EQ(toast(), "");
}

TEST_F(Lifecycle, TheFirstFrameStepsRunInOrderAndDisposeReleasesEverything) {
    nodes->servers = {server("1", "DE")};
    settle();
    const std::size_t timersBefore = time.timers().pending();
    const int ostrelBefore = ostrelListeners();
    ASSERT_EQ(nodes->listeners(), 0);

    start();
    EXPECT_EQ(app::StartupTrace::instance().marks().count(DashboardLifecycle::kFirstFrameLabel), 1u);
    EXPECT_TRUE(life->nodes()->latencyTestStarted());
    ASSERT_EQ(prober.runs.size(), 1u);
    EXPECT_EQ(nodes->listeners(), 1);
    EXPECT_EQ(ostrelListeners(), ostrelBefore + 1);
    EXPECT_TRUE(life->observingLifecycle());

    // A connect under way arms the road's timers too.
    testsupport::run(life->screen()->onConnectPressed());
    settle();
    EXPECT_TRUE(life->screen()->firstCheckPending());
    EXPECT_GT(time.timers().pending(), timersBefore + 1);

    life->dispose();
    EXPECT_EQ(time.timers().pending(), timersBefore);
    EXPECT_EQ(nodes->listeners(), 0);
    EXPECT_EQ(ostrelListeners(), ostrelBefore);
    EXPECT_FALSE(life->observingLifecycle());
    EXPECT_TRUE(prober.runs[0]->token->isCancelled());

    // Nothing acts after dispose.
    expireIn(-1000);
    tunnelIs("STARTED");
    emit nodes->changed();
    life->onAppLifecycleChanged(Qt::ApplicationActive);
    time.advance(120s);
    settle();
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
}

TEST_F(Lifecycle, WaitUntilNotStartedPollsTwentyTimesAHundredMillisecondsApart) {
    int reads = 0;
    app::TunnelStatus status = app::TunnelStatus::Started;
    base::Shared<bool> wait(ExpiryGuard::waitUntilNotStarted([&]() -> std::optional<app::TunnelStatus> {
        ++reads;
        return status;
    }));
    time.advance(1999ms);
    settle();
    EXPECT_FALSE(wait.done());
    time.advance(1ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return wait.done(); }));
    EXPECT_FALSE(*wait.peek());
    EXPECT_EQ(reads, 21);

    // A getter that throws reads as none, which is not Started.
    base::Shared<bool> thrown(ExpiryGuard::waitUntilNotStarted(
        []() -> std::optional<app::TunnelStatus> { throw std::runtime_error("gone"); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return thrown.done(); }));
    EXPECT_TRUE(*thrown.peek());
}

}  // namespace
