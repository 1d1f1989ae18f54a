// The pull-to-refresh state machine: arming, the pull per travel, the thresholds,
// the held pull while refreshing and the settle back, in virtual time; then the
// real view under synthesised mouse drags.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/foundation/kit/pull_to_refresh_state.h"
#include "app/foundation/kit/refresh_indicator_state.h"
#include "kit_view.h"
#include "tests/support/wait.h"

namespace {

using app::kit::PullToRefreshState;
using namespace std::chrono_literals;

// Press at 0, arm with a move past 10, then move `travel` further and let go.
void drag(PullToRefreshState& s, double travel, bool release = true) {
    s.pointerDown(1, 0);
    s.pointerMove(1, 11);
    s.pointerMove(1, 11 + travel);
    if (release) s.pointerUp(1);
}

TEST(PullToRefreshState, PullThresholdsAndHints) {
    testsupport::VirtualTime time;
    struct Row {
        double travel;
        double pull;
        const char* hint;
        bool refreshes;
    };
    const Row rows[] = {
        {0, 0, "Pull to refresh", false},
        {59, 29.5, "Pull to refresh", false},
        {238, 119, "Pull to refresh", false},  // 119: closes without a refresh
        {240, 120, "Release to refresh", true},
        {500, 160, "Release to refresh", true},  // beyond 320 stays at 160
    };
    for (const Row& r : rows) {
        PullToRefreshState s;
        QSignalSpy refresh(&s, &PullToRefreshState::refreshRequested);
        drag(s, r.travel, false);
        EXPECT_TRUE(s.pulling()) << r.travel;
        EXPECT_DOUBLE_EQ(s.pull(), r.pull) << r.travel;
        EXPECT_EQ(s.hintText(), r.hint) << r.travel;
        EXPECT_EQ(s.showContent(), r.pull >= 30) << r.travel;
        s.pointerUp(1);
        EXPECT_EQ(refresh.count(), r.refreshes ? 1 : 0) << r.travel;
        EXPECT_EQ(s.refreshing(), r.refreshes) << r.travel;
        time.advance(400ms);
        EXPECT_DOUBLE_EQ(s.pull(), r.refreshes ? 100 : 0) << r.travel;
    }
}

TEST(PullToRefreshState, ArmsOnlyAtTheTopAndFromThePointOfArming) {
    PullToRefreshState s;
    s.reportScrollOffset(50);  // scrolled away: the drag belongs to the content
    s.pointerDown(1, 0);
    s.pointerMove(1, 40);
    EXPECT_FALSE(s.pulling());
    s.reportScrollOffset(0);  // the content reached its top
    s.pointerMove(1, 45);     // more than 10 below the press point: armed here
    EXPECT_TRUE(s.pulling());
    EXPECT_DOUBLE_EQ(s.pull(), 0);
    s.pointerMove(1, 85);
    EXPECT_DOUBLE_EQ(s.pull(), 20);
    s.pointerMove(1, 30);  // above the arming point: the pull stays
    EXPECT_DOUBLE_EQ(s.pull(), 20);
    s.pointerMove(2, 300);  // another pointer is ignored
    EXPECT_DOUBLE_EQ(s.pull(), 20);
}

TEST(PullToRefreshState, RefreshHoldsUntilDoneThenCloses) {
    testsupport::VirtualTime time;
    PullToRefreshState s;
    drag(s, 260);
    ASSERT_TRUE(s.refreshing());
    EXPECT_EQ(s.hintText(), "Refreshing...");
    time.advance(200ms);
    const double halfway = s.pull();
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 130);
    time.advance(900ms);
    EXPECT_DOUBLE_EQ(s.pull(), 100);
    EXPECT_GT(s.spinnerValue(), 0);
    // Touches during the refresh do not move the band.
    drag(s, 400);
    EXPECT_DOUBLE_EQ(s.pull(), 100);
    s.finishRefresh();
    EXPECT_DOUBLE_EQ(s.spinnerValue(), 0);
    EXPECT_TRUE(s.refreshing());  // until the band has closed
    time.advance(400ms);
    EXPECT_DOUBLE_EQ(s.pull(), 0);
    EXPECT_FALSE(s.refreshing());
    // Ready for the next pull.
    QSignalSpy refresh(&s, &PullToRefreshState::refreshRequested);
    drag(s, 300);
    EXPECT_EQ(refresh.count(), 1);
}

TEST(PullToRefreshState, CancelClosesTheBandWithoutRefresh) {
    testsupport::VirtualTime time;
    PullToRefreshState s;
    QSignalSpy refresh(&s, &PullToRefreshState::refreshRequested);
    drag(s, 300, false);
    s.pointerCancel(1);
    time.advance(400ms);
    EXPECT_DOUBLE_EQ(s.pull(), 0);
    EXPECT_EQ(refresh.count(), 0);
}

TEST(PullToRefreshState, SettleFollowsTheEaseOutCubic) {
    EXPECT_DOUBLE_EQ(app::kit::easeOutCubic(0), 0);
    EXPECT_DOUBLE_EQ(app::kit::easeOutCubic(1), 1);
    EXPECT_NEAR(app::kit::easeOutCubic(0.5), 0.875, 0.01);
}

TEST(PullToRefreshState, DestroyedDuringRefreshStopsItsFrames) {
    testsupport::VirtualTime time;
    auto s = std::make_unique<PullToRefreshState>();
    drag(*s, 300);
    s.reset();
    time.advance(2000ms);  // no frame may touch the gone state
    EXPECT_EQ(time.timers().pending(), 0u);
}

TEST(RefreshIndicatorState, ArmsAtAQuarterOfTheView) {
    app::kit::RefreshIndicatorState s;
    QSignalSpy refresh(&s, &app::kit::RefreshIndicatorState::refreshRequested);
    s.overscroll(199, 800);
    s.released();
    EXPECT_EQ(refresh.count(), 0);
    s.overscroll(200, 800);
    EXPECT_TRUE(s.armed());
    s.released();
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_TRUE(s.refreshing());
    s.overscroll(400, 800);  // ignored while refreshing
    s.released();
    EXPECT_EQ(refresh.count(), 1);
    s.finishRefresh();
    EXPECT_FALSE(s.refreshing());
}

// The view: a real drag over a list at its top opens the band and refreshes; the
// reload's promise holds the refresh until it settles.
TEST(PullToRefreshView, DragRefreshesAndAwaitsTheReload) {
    testsupport::VirtualTime time;
    kittest::KitView view(R"(
Item {
    property int reloads: 0
    property var settle: null
    function finish() { settle() }
    PullToRefresh {
        id: ptr
        objectName: "ptr"
        anchors.fill: parent
        flickable: list
        refreshAction: function () {
            reloads++
            return new Promise((resolve, reject) => { settle = resolve })
        }
        ListView {
            id: list
            model: 40
            delegate: Rectangle { width: ListView.view.width; height: 40; color: index % 2 ? "#ddd" : "#fff" }
        }
    }
})");
    QQuickItem* ptr = view.find("ptr");
    ASSERT_TRUE(ptr);
    auto* s = ptr->property("gesture").value<PullToRefreshState*>();
    ASSERT_TRUE(s);
    QWindow* w = &view.window();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(200, 100));
    for (int y = 110; y <= 400; y += 10) QTest::mouseMove(w, QPoint(200, y));
    EXPECT_TRUE(s->pulling());
    EXPECT_GE(s->pull(), 120);
    QQuickItem* hint = view.find("pull-to-refresh-hint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "Release to refresh");
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_TRUE(s->refreshing());
    EXPECT_EQ(view.root()->property("reloads").toInt(), 1);
    time.advance(1000ms);
    EXPECT_DOUBLE_EQ(s->pull(), 100);
    EXPECT_TRUE(s->refreshing());
    // The reload ends: the promise settles on the event loop, then the band closes.
    QMetaObject::invokeMethod(view.root(), "finish");
    EXPECT_TRUE(time.advanceUntil([&] { return !s->refreshing(); }, 1000ms));
    EXPECT_DOUBLE_EQ(s->pull(), 0);
}

}  // namespace
