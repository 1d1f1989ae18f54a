/*
 * Checks how a failing call becomes something a screen can show. Raw error text is mapped to a
 * readable sentence by ordered rules, and the guarded runner awaits an action under a time limit,
 * stores the outcome as a result and shows the sentence as a toast if the screen still exists. The
 * busy variant surrounds such a call with a flag. The coroutines sleep on virtual time, so a
 * result is there only after the test has moved the clock.
 */
#include "app/api/guarded.h"

#include <gtest/gtest.h>

#include <QObject>

#include "tests/support/wait.h"

using namespace std::chrono_literals;

TEST(DescribeError, Table) {
    // These lengths sit on both sides of a limit: plain text of 100 characters is shown as it is,
    // and 101 characters give the general sentence. Text after "Exception: " is not cut off there,
    // as the 300-character row shows.
    const std::string s100(100, 'x');
    const std::string s101(101, 'x');
    const std::string long300 = "Exception: " + std::string(300, 'y');
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"SocketException: Connection refused",
         "Network connection error. Please check your internet connection."},
        {"TimeoutException after 0:00:30", "Request timed out. Please try again."},
        {"FormatException: bad json", "Invalid data format received from server."},
        {"HTTP 401", "Authentication failed. Please login again."},
        {"Unauthorized", "Authentication failed. Please login again."},
        {"403", "You do not have permission to perform this action."},
        {"Forbidden", "You do not have permission to perform this action."},
        {"404", "The requested resource was not found."},
        {"Not Found", "The requested resource was not found."},
        {"Exception: code 500",
         "Server error occurred. Please try again later."},  // before the Exception: row
        {"Internal Server Error", "Server error occurred. Please try again later."},
        {"Exception: insufficient balance", "Insufficient balance to complete this transaction."},
        {"Exception: Failed to load devices", "Failed to load devices"},
        {long300, std::string(300, 'y')},
        {s100, s100},
        {s101, "An error occurred. Please try again."},
        {"unauthorized", "unauthorized"},  // case-sensitive
    };
    for (const auto& c : cases) EXPECT_EQ(app::describeError(c.in), c.out) << c.in;
}

namespace {
QCoro::Task<int> after(base::Millis d, int v) {
    co_await base::Timers::instance().sleep(d);
    co_return v;
}
// Sleeps before throwing, so the failure arrives after the caller has been suspended and not
// during the starting call.
QCoro::Task<int> throwing() {
    co_await base::Timers::instance().sleep(1ms);
    throw app::AppException("Failed to load devices");
}
}  // namespace

TEST(RunGuarded, SuccessFailureAndTimeoutWithToast) {
    testsupport::VirtualTime vt;
    struct Toasts : app::ErrorToasts {
        std::vector<std::string> shown;
        void showErrorToast(QObject*, const std::string& text) override { shown.push_back(text); }
    } sink;
    std::vector<std::string>& toasts = sink.shown;
    // Held by pointer so that the test can destroy the screen partway through.
    auto screen = std::make_unique<QObject>();

    std::optional<app::CallResult<int>> r;
    // A coroutine lambda without captures: captures would live in the lambda object, whereas
    // parameters are kept in the coroutine frame and outlast the call.
    auto runWith = [](app::ErrorToasts* shownBy, std::function<QCoro::Task<int>()> a, QPointer<QObject> ctx,
                      std::optional<app::CallResult<int>>* out) -> QCoro::Task<void> {
        out->emplace(co_await app::runGuarded<int>(std::move(a), ctx, shownBy));
    };
    // Not a coroutine itself, so it may capture by reference; it only passes the sink's address on
    // and returns the task.
    auto run = [&](std::function<QCoro::Task<int>()> a, QPointer<QObject> ctx,
                   std::optional<app::CallResult<int>>* out) {
        return runWith(&sink, std::move(a), std::move(ctx), out);
    };

    run([] { return after(10ms, 5); }, screen.get(), &r);
    vt.advance(10ms);
    ASSERT_TRUE(r && r->success);
    EXPECT_EQ(r->value, 5);

    r.reset();
    run([] { return throwing(); }, screen.get(), &r);
    vt.advance(1ms);
    ASSERT_TRUE(r && !r->success);
    EXPECT_EQ(r->error, "Failed to load devices");

    r.reset();
    run([] { return after(60s, 1); }, screen.get(), &r);
    // The action needs 60 s, so reaching 30 s can end it only through the time limit.
    vt.advance(30s);
    ASSERT_TRUE(r && !r->success);
    EXPECT_EQ(r->error, "Request timed out. Please try again.");
    EXPECT_EQ(toasts,
              (std::vector<std::string>{"Failed to load devices", "Request timed out. Please try again."}));

    // No toast through a screen that is gone.
    r.reset();
    // Taken before the reset; a QPointer turns null when its object is destroyed.
    QPointer<QObject> gone = screen.get();
    screen.reset();
    run([] { return throwing(); }, gone, &r);
    vt.advance(1ms);
    EXPECT_EQ(toasts.size(), 2u);
    // Moves the clock past the end of the 60 s sleep started by the timed-out call, so that it is
    // not left pending when the virtual time goes away.
    vt.advance(60s);
}

TEST(RunWithBusyFlag, AlwaysTrueThenFalse) {
    testsupport::VirtualTime vt;
    std::vector<bool> flags;
    std::optional<app::CallResult<int>> r;
    // Uses the throwing action because a failure is where the flag could stay true. The flag list
    // and the result are passed as pointers, again to avoid captures in a coroutine.
    auto run = [](std::vector<bool>* f, std::optional<app::CallResult<int>>* out) -> QCoro::Task<void> {
        std::function<void(bool)> setBusy = [f](bool b) { f->push_back(b); };
        out->emplace(
            co_await app::runWithBusyFlag<int>([] { return throwing(); }, nullptr, std::move(setBusy)));
    };
    run(&flags, &r);
    vt.advance(1ms);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->success);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}
