/*
 * Checks that a cancel token runs its callbacks once and in order, and that the probe scheduler
 * merges equal keys, limits how many jobs run, mixes high and low priority, and drops, cancels or
 * times out jobs. A request starts a coroutine that waits on the scheduler; the job it hands over
 * records its start and stops at a gate. Opening the gate, from the test or through the job's
 * token, resumes the job inside that call, so a test can check answers and newly started jobs on
 * the next line.
 */
#include "app/vpn/probe/probe_scheduler.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <set>
#include <stdexcept>

#include "tests/support/wait.h"

using app::CancelToken;
using app::CancelTokenPtr;
using namespace std::chrono_literals;

// Callback 99 is removed before the cancel and the second cancel() must add nothing, so calls ends
// as {1, 3}; the throwing callback between them must not stop 3.
TEST(CancelToken, CallbacksRunOnceInOrderAndErrorsAreIgnored) {
    auto token = CancelToken::create();
    std::vector<int> calls;
    token->onCancel([&] { calls.push_back(1); });
    token->onCancel([&] { throw std::runtime_error("ignored"); });
    const auto removed = token->onCancel([&] { calls.push_back(99); });
    token->onCancel([&] { calls.push_back(3); });
    token->removeCallback(removed);
    EXPECT_FALSE(token->isCancelled());
    token->cancel();
    token->cancel();
    EXPECT_TRUE(token->isCancelled());
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(token->onCancel([&] { calls.push_back(4); }), 0u);  // runs at once
    token->onCancel([] { throw std::runtime_error("also ignored"); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

namespace {

// A job's work that ends when the test releases it, or when its job token is cancelled.
struct Gate {
    bool open = false;
    std::coroutine_handle<> waiter;
    // The handle is taken out before the resume, so a second release, such as a test's after a
    // cancel, finds no waiter and does nothing. There is room for one waiter.
    void release() {
        open = true;
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
    // QCoro may copy what it awaits: the awaiter only points at the gate.
    struct Awaiter {
        Gate* gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> h) noexcept { gate->waiter = h; }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }
};

struct Harness {
    // Declared first and so destroyed last, after the maps and counters; a coroutine resumed that
    // late must not touch them, which is what alive guards.
    app::ProbeScheduler scheduler;
    std::vector<std::string> started;  // keys in start order
    std::map<std::string, std::shared_ptr<Gate>> gates;
    std::map<std::string, std::optional<std::string>> results;  // by request label, once answered
    std::map<std::string, bool> highOf;                         // requested priority by key
    std::set<std::string> abandonedKeys;
    bool ignoreCancel = false;
    // Changed only in work(), apart from the scheduler's own running() count: a job that outlives
    // its deadline still counts here until its gate opens.
    int inFlight = 0, inFlightHigh = 0, maxInFlight = 0;
    std::vector<std::string> violations;
    // The work and the waits outlive the harness when a test ends with jobs
    // still gated; they end untouched once it has gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Harness() { *alive = false; }

    void request(const std::string& label, const std::string& key, bool high, CancelTokenPtr token) {
        if (!highOf.count(key) || high) highOf[key] = high;
        // The returned task is dropped on purpose: QCoro starts a coroutine at once and lets it
        // run on without its task object. It has reached a suspension, or its end, when request()
        // returns.
        await(this, label, key, high, std::move(token));
    }
    void request(const std::string& key, bool high) { request(key, key, high, CancelToken::create()); }
    void release(const std::string& key) { gates.at(key)->release(); }
    // Asks with count(), because results[label] would insert an empty entry that looks like an
    // answer of none.
    bool answered(const std::string& label) const { return results.count(label) != 0; }

    // Works from the requests and not from the scheduler's queues, so the priority check does not
    // rely on the code under test. With l0, l1 and l2 requested and the first two started, it
    // gives 1.
    std::size_t lowWaiting() const {
        std::size_t n = 0;
        for (const auto& [key, high] : highOf) {
            const bool began = std::find(started.begin(), started.end(), key) != started.end();
            if (!high && !began && !abandonedKeys.count(key)) ++n;
        }
        return n;
    }

    static QCoro::Task<void> await(Harness* h, std::string label, std::string key, bool high,
                                   CancelTokenPtr token) {
        // This lambda is no coroutine: it calls work(), whose frame holds its own arguments, so
        // the job does not refer to the captures after the call returns.
        app::ProbeScheduler::Task<std::string> task = [h, key](CancelTokenPtr jobToken) {
            return work(h, key, std::move(jobToken));
        };
        const std::shared_ptr<bool> alive = h->alive;
        auto value = co_await h->scheduler.run<std::string>(key, task, high, token);
        if (*alive) h->results[label] = value;
    }

    // The answer carries the number of starts of the key so far, so k#2 tells a second run from a
    // shared first one. After the wait, alive is checked before h is used again.
    static QCoro::Task<std::optional<std::string>> work(Harness* h, std::string key,
                                                        CancelTokenPtr jobToken) {
        // Read once and kept, so both changes of inFlightHigh agree even if a high request joins
        // the job while it runs.
        const bool high = h->highOf[key];
        // Checked before this job is counted: with 4 high jobs in flight this one is the fifth,
        // which is a violation only while low work waits.
        if (high && h->lowWaiting() > 0 && h->inFlightHigh >= 4)
            h->violations.push_back("5th high start: " + key);
        h->started.push_back(key);
        h->maxInFlight = std::max(h->maxInFlight, ++h->inFlight);
        if (high) ++h->inFlightHigh;
        auto gate = std::make_shared<Gate>();
        h->gates[key] = gate;
        if (!h->ignoreCancel) jobToken->onCancel([gate] { gate->release(); });
        const std::shared_ptr<bool> alive = h->alive;
        co_await gate->wait();
        if (!*alive) co_return std::nullopt;
        --h->inFlight;
        if (high) --h->inFlightHigh;
        co_return key + "#" + std::to_string(std::count(h->started.begin(), h->started.end(), key));
    }
};

}  // namespace

TEST(ProbeScheduler, CancelledTokenAnswersNoneAndStartsNothing) {
    testsupport::VirtualTime vt;
    Harness h;
    auto token = CancelToken::create();
    token->cancel();
    h.request("a", "a", false, token);
    ASSERT_TRUE(h.answered("a"));
    EXPECT_EQ(h.results["a"], std::nullopt);
    EXPECT_TRUE(h.started.empty());
    EXPECT_EQ(h.scheduler.running(), 0);
}

TEST(ProbeScheduler, EqualKeysShareOneRunAndAFinishedKeyRunsAgain) {
    testsupport::VirtualTime vt;
    Harness h;
    for (int i = 0; i < 6; ++i) h.request("block" + std::to_string(i), false);
    h.request("first", "k", false, CancelToken::create());
    h.request("second", "k", true, CancelToken::create());
    EXPECT_EQ(h.scheduler.queued(true), 1u);  // the waiting low job moved to the high queue
    EXPECT_EQ(h.scheduler.queued(false), 0u);
    h.release("block0");
    ASSERT_EQ(h.started.back(), "k");
    h.request("third", "k", false, CancelToken::create());  // joins the running job
    h.release("k");
    EXPECT_EQ(h.results["first"], "k#1");
    EXPECT_EQ(h.results["second"], "k#1");
    EXPECT_EQ(h.results["third"], "k#1");
    h.request("fourth", "k", false, CancelToken::create());
    h.release("k");
    EXPECT_EQ(h.results["fourth"], "k#2");
}

TEST(ProbeScheduler, FourHighThenLowWhileLowWorkWaits) {
    testsupport::VirtualTime vt;
    Harness h;
    for (int i = 0; i < 6; ++i) h.request("block" + std::to_string(i), false);
    for (int i = 0; i < 6; ++i) h.request("h" + std::to_string(i), true);
    for (int i = 0; i < 3; ++i) h.request("l" + std::to_string(i), false);
    for (int i = 0; i < 6; ++i) h.release("block" + std::to_string(i));
    // block0 to block3 give their slots to h0 to h3; with 4 high jobs running and low work
    // waiting, the slots of block4 and block5 go to l0 and l1.
    const std::vector<std::string> expected{"block0", "block1", "block2", "block3", "block4", "block5",
                                            "h0",     "h1",     "h2",     "h3",     "l0",     "l1"};
    EXPECT_EQ(h.started, expected);
    h.release("l0");  // a low slot goes to the next low job while 4 high run
    EXPECT_EQ(h.started.back(), "l2");
    h.release("h0");  // a high slot goes to the next high job
    EXPECT_EQ(h.started.back(), "h4");
    h.release("l1");  // no low work waits any more: high jobs may take every slot
    h.release("l2");
    EXPECT_EQ(h.started.back(), "h5");
    // These are h1 to h5; h5 could start as the fifth because lowWaiting() was 0.
    EXPECT_EQ(h.scheduler.runningHigh(), 5);
    EXPECT_TRUE(h.violations.empty());
}

TEST(ProbeScheduler, KeepsItsLimitsUnderLoad) {
    testsupport::VirtualTime vt;
    Harness h;
    unsigned seed = 7;
    // The comma operator updates the seed first, then returns bits 16 to 30, a number from 0 to
    // 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    int requested = 0;
    for (int round = 0; round < 40; ++round) {
        const int burst = 1 + int(next() % 5);
        for (int i = 0; i < burst; ++i) {
            const std::string key = "n" + std::to_string(next() % 60);  // some keys repeat: merged
            h.request("r" + std::to_string(requested++), key, next() % 3 == 0, CancelToken::create());
        }
        // Finish a few running jobs, in an order unrelated to their start.
        std::vector<std::string> running;
        for (const auto& [key, gate] : h.gates) {
            if (!gate->open) running.push_back(key);
        }
        // Works on the collected keys because a release can start queued jobs and add gates; only
        // jobs already running before this pass are finished in it.
        for (std::size_t i = 0; i < running.size(); ++i) {
            if (next() % 2) h.release(running[i]);
        }
        EXPECT_LE(h.scheduler.running(), app::ProbeScheduler::kMaxRunning);
    }
    // Drains the rest one job at a time. The scan starts over after each release, since that may
    // have put new gates into the map.
    while (h.scheduler.running() > 0) {
        for (const auto& [key, gate] : h.gates) {
            if (!gate->open) {
                h.release(key);
                break;
            }
        }
    }
    EXPECT_EQ(int(h.results.size()), requested);
    EXPECT_EQ(h.maxInFlight, app::ProbeScheduler::kMaxRunning);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(h.violations.empty()) << h.violations.front();
    EXPECT_EQ(h.scheduler.queued(true) + h.scheduler.queued(false), 0u);
}

TEST(ProbeScheduler, LastWaiterLeavingAQueuedJobDropsIt) {
    testsupport::VirtualTime vt;
    Harness h;
    for (int i = 0; i < 6; ++i) h.request("block" + std::to_string(i), false);
    auto staying = CancelToken::create();
    auto leaving = CancelToken::create();
    auto alone = CancelToken::create();
    h.request("stays", "shared", false, staying);
    h.request("leaves", "shared", false, leaving);
    h.request("alone", "dropped", true, alone);
    leaving->cancel();
    alone->cancel();
    EXPECT_EQ(h.results["leaves"], std::nullopt);
    EXPECT_EQ(h.results["alone"], std::nullopt);
    EXPECT_FALSE(h.answered("stays"));
    EXPECT_EQ(h.scheduler.queued(true), 0u);
    EXPECT_EQ(h.scheduler.queued(false), 1u);
    h.abandonedKeys.insert("dropped");
    for (int i = 0; i < 6; ++i) h.release("block" + std::to_string(i));
    EXPECT_EQ(std::count(h.started.begin(), h.started.end(), "dropped"), 0);
    h.release("shared");
    EXPECT_EQ(h.results["stays"], "shared#1");
}

TEST(ProbeScheduler, LastWaiterLeavingARunningJobCancelsItsToken) {
    testsupport::VirtualTime vt;
    Harness h;
    auto token = CancelToken::create();
    h.request("first", "k", false, token);
    ASSERT_EQ(h.started, (std::vector<std::string>{"k"}));
    // The cancel passes from the only waiter's token to the job's token, whose callback opens the
    // gate, so the checks below need no waiting.
    token->cancel();
    EXPECT_EQ(h.results["first"], std::nullopt);
    EXPECT_TRUE(h.gates["k"]->open);  // the job token was cancelled
    EXPECT_EQ(h.scheduler.running(), 0);
    h.request("again", "k", false, CancelToken::create());  // a new job, at once
    EXPECT_EQ(h.started.size(), 2u);
    h.release("k");
    EXPECT_EQ(h.results["again"], "k#2");
}

TEST(ProbeScheduler, JobDeadlineAnswersNoneToEveryWaiter) {
    testsupport::VirtualTime vt;
    Harness h;
    h.ignoreCancel = true;  // a task that does not notice its token still loses its slot
    h.request("a", "slow", false, CancelToken::create());
    h.request("b", "slow", true, CancelToken::create());
    vt.advance(app::ProbeScheduler::kJobDeadline - 1ms);
    EXPECT_FALSE(h.answered("a"));
    vt.advance(1ms);
    EXPECT_EQ(h.results["a"], std::nullopt);
    EXPECT_EQ(h.results["b"], std::nullopt);
    EXPECT_EQ(h.scheduler.running(), 0);
    h.release("slow");  // the late value goes nowhere
    EXPECT_EQ(h.results.size(), 2u);
}

TEST(ProbeScheduler, FailingTaskAnswersNone) {
    testsupport::VirtualTime vt;
    app::ProbeScheduler scheduler;
    // Without a co_return this is a plain function that throws during the call itself, before
    // there is a task to await, and that too must end as an answer of none.
    app::ProbeScheduler::Task<int> task = [](const CancelTokenPtr&) -> QCoro::Task<std::optional<int>> {
        throw std::runtime_error("no task");
    };
    auto value = testsupport::run(scheduler.run<int>("x", task, false, CancelToken::create()));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(scheduler.running(), 0);
}
