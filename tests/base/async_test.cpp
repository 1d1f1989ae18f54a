/*
 * Exercises the coroutine helpers for shared results, time limits, background work and one-time
 * completion, mostly on a virtual clock. A called task runs at once up to its first suspension,
 * and advancing the clock past a sleep's due time resumes it. The small waiter coroutines report
 * through pointers to the test's locals, because the tasks they return are dropped. The virtual
 * clock has to be set up before a task starts sleeping, since the sleep uses the timers current at
 * that moment.
 */
#include "base/async.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/wait.h"

using namespace std::chrono_literals;

namespace {
// Counts before it sleeps, so the counter shows how often the work was started, not how often it
// finished.
QCoro::Task<int> slowValue(int* runs, base::Millis delay, int value) {
    ++*runs;
    co_await base::Timers::instance().sleep(delay);
    co_return value;
}
// The throw comes after the sleep, so the error reaches whoever awaits the task and not the code
// that calls it.
QCoro::Task<int> failing(base::Millis delay) {
    co_await base::Timers::instance().sleep(delay);
    throw std::runtime_error("backend went away");
}
}  // namespace

TEST(Shared, RunsOnceForManyAwaiters) {
    testsupport::VirtualTime vt;
    int runs = 0;
    base::Shared<int> shared(slowValue(&runs, 1s, 42));
    std::vector<int> got;
    // All the coroutine needs comes in as parameters, which are copied into its frame. Captures
    // would live in the lambda object instead and be lost with it.
    auto waiter = [](base::Shared<int> s, std::vector<int>* out) -> QCoro::Task<void> {
        out->push_back(co_await s);
    };
    // Dropping the returned task doesn't stop it: a QCoro coroutine runs on to its end without its
    // task object.
    for (int i = 0; i < 3; ++i) waiter(shared, &got);
    EXPECT_TRUE(got.empty());
    vt.advance(1s);
    EXPECT_EQ(got, (std::vector<int>{42, 42, 42}));
    EXPECT_EQ(runs, 1);
    waiter(shared, &got);  // after completion: answers at once
    EXPECT_EQ(got.size(), 4u);
}

TEST(Shared, ErrorReachesEveryAwaiter) {
    testsupport::VirtualTime vt;
    base::Shared<int> shared(failing(10ms));
    int errors = 0;
    auto waiter = [](base::Shared<int> s, int* n) -> QCoro::Task<void> {
        try {
            co_await s;
        } catch (const std::runtime_error&) {
            // Caught inside the coroutine, because nobody awaits the waiter's own task to receive
            // the error.
            ++*n;
        }
    };
    waiter(shared, &errors);
    waiter(shared, &errors);
    vt.advance(10ms);
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(shared.failed());
}

// The limit ends the wait, not the work. At 1 s the caller gets timedOut with the work still
// pending; 4 s later, at 5 s in all, that same work holds 7.
TEST(WithTimeout, ReportsTimeoutAndKeepsLateResult) {
    testsupport::VirtualTime vt;
    int runs = 0;
    std::optional<base::TimedResult<int>> result;
    auto caller = [](int* r, std::optional<base::TimedResult<int>>* out) -> QCoro::Task<void> {
        out->emplace(co_await base::withTimeout(slowValue(r, 5s, 7), 1s));
    };
    caller(&runs, &result);
    vt.advance(1s);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->timedOut);
    EXPECT_FALSE(result->work.done());
    vt.advance(4s);
    ASSERT_TRUE(result->work.done());
    EXPECT_EQ(*result->work.peek(), 7);
}

TEST(WithTimeout, ValueInTime) {
    testsupport::VirtualTime vt;
    int runs = 0;
    std::optional<base::TimedResult<int>> result;
    auto caller = [](int* r, std::optional<base::TimedResult<int>>* out) -> QCoro::Task<void> {
        out->emplace(co_await base::withTimeout(slowValue(r, 100ms, 9), 1s));
    };
    caller(&runs, &result);
    vt.advance(100ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->timedOut);
    EXPECT_EQ(result->value, 9);
    vt.advance(5s);  // the cancelled limit timer does nothing
}

TEST(Spawn, ErrorIsLoggedNotLost) {
    testsupport::VirtualTime vt;
    // Must exist before the clock moves, or the error record would be written with nothing
    // capturing it.
    base::LogCapture capture;
    base::spawn(failing(10ms), "sync");
    vt.advance(10ms);
    ASSERT_EQ(capture.count("backend went away"), 1u);
    EXPECT_EQ(capture.records()[0].tag, "sync");
    EXPECT_EQ(capture.records()[0].level, base::LogLevel::Error);
}

TEST(Completion, EveryWaiterGetsTheWholeValue) {
    // The value is read three times, so moving it out for the first waiter would leave the later
    // ones an emptied string.
    const std::optional<std::string> dir(std::string(40, 'd'));
    base::Completion<std::string> done;
    done.complete(*dir);
    EXPECT_EQ(testsupport::run(done.wait(1s)), dir);
    EXPECT_EQ(testsupport::run(done.wait(1s)), dir);
    EXPECT_EQ(done.value(), dir);
}

// With no virtual clock in place, the 1 ms sleep really has to elapse while the helper turns the
// event loop.
TEST(RunHelper, RealEventLoop) {
    int runs = 0;
    EXPECT_EQ(testsupport::run(slowValue(&runs, 1ms, 3)), 3);
}

TEST(Completion, EveryWaiterAndLaterReaderSeesTheValue) {
    testsupport::VirtualTime vt;
    base::Completion<std::string> done;
    std::vector<std::string> got;
    auto waiter = [](base::Completion<std::string> c, std::vector<std::string>* out) -> QCoro::Task<void> {
        out->push_back((co_await c.wait(1h)).value_or("none"));
    };
    waiter(done, &got);
    waiter(done, &got);
    // Completing resumes both waiters directly: the clock is never advanced, and a wait that ran
    // out would have pushed "none".
    done.complete("hello");
    EXPECT_EQ(got, (std::vector<std::string>{"hello", "hello"}));
    EXPECT_EQ(done.value(), "hello");
}
