/*
 * Checks the timer service on a virtual clock, where time moves only by advance(), and once on the
 * real one. Callbacks run inside advance() in order of due time. A pending timer is dropped when
 * it is cancelled, when its context object dies or when its handle goes out of scope, so the tests
 * keep handles in locals.
 */
#include "base/timers.h"

#include <gtest/gtest.h>

#include <QObject>
#include <vector>

#include "tests/support/wait.h"

using namespace std::chrono_literals;

TEST(VirtualTimers, FireInDueOrderOnlyWhenAdvanced) {
    testsupport::VirtualTime vt;
    auto& t = base::Timers::instance();
    std::vector<int> order;
    // Created out of due order, so the result can't come from creation order.
    auto a = t.singleShot(300ms, nullptr, [&] { order.push_back(3); });
    auto b = t.singleShot(100ms, nullptr, [&] { order.push_back(1); });
    auto c = t.singleShot(200ms, nullptr, [&] { order.push_back(2); });
    vt.advance(99ms);
    EXPECT_TRUE(order.empty());
    vt.advance(250ms);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // 99 + 250 = 349: the clock ends where it was advanced to, not at the last timer's 300.
    EXPECT_EQ(t.monotonicMs(), 349);
}

TEST(VirtualTimers, PeriodicCancelAndContext) {
    testsupport::VirtualTime vt;
    auto& t = base::Timers::instance();
    int ticks = 0;
    auto p = t.periodic(1s, nullptr, [&] { ++ticks; });
    vt.advance(24h);  // a day of ticks in virtual time
    // 24 × 3600 ticks, including the one due exactly at the end.
    EXPECT_EQ(ticks, 86400);
    p.cancel();
    vt.advance(10s);
    EXPECT_EQ(ticks, 86400);

    int fired = 0;
    auto* ctx = new QObject;
    auto h = t.singleShot(1s, ctx, [&] { ++fired; });
    // The context dies before the timer is due, so the callback must not run although its handle
    // is still held.
    delete ctx;
    vt.advance(2s);
    EXPECT_EQ(fired, 0);
    {
        auto dropped = t.singleShot(1s, nullptr, [&] { ++fired; });
    }
    vt.advance(2s);
    EXPECT_EQ(fired, 0);
}

TEST(VirtualTimers, SleepingCoroutinesWakeAtTheirTime) {
    testsupport::VirtualTime vt;
    std::vector<std::string> log;
    // The name is taken by value because the coroutine outlives the call that passed it.
    auto sleeper = [](std::vector<std::string>* out, int ms, std::string name) -> QCoro::Task<void> {
        co_await base::Timers::instance().sleep(std::chrono::milliseconds(ms));
        out->push_back(name);
    };
    sleeper(&log, 5000, "late");
    sleeper(&log, 1000, "early");
    vt.advance(1000ms);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    vt.advance(4000ms);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
}

TEST(VirtualTimers, WallClockCanGoBackWithoutTheMonotonicClock) {
    testsupport::VirtualTime vt;
    auto& t = base::Timers::instance();
    const auto wall = t.wallMs();
    const auto mono = t.monotonicMs();
    vt.timers().shiftWall(-1h);
    EXPECT_EQ(t.wallMs(), wall - 3600000);
    EXPECT_EQ(t.monotonicMs(), mono);
}

TEST(RealTimers, SingleShotFires) {
    bool fired = false;
    auto h = base::Timers::instance().singleShot(5ms, nullptr, [&] { fired = true; });
    // Waiting gives the real timer its chance to fire; no virtual clock is installed here.
    EXPECT_TRUE(testsupport::waitUntil([&] { return fired; }));
}
