// The tunnel status notifier over the real channel client and a scripted host,
// in virtual time: start and stop, every toggle path, the rule-set refresh
// request, and the tail of the host's log file.
#include "app/vpn/channel/ostrel_provider.h"

#include <QFile>
#include <QSignalSpy>

#include "app/foundation/error_toasts.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "base/base64.h"
#include "base/log.h"
#include "tests/app/vpn/channel/host_fixture.h"

using platform::toolkit::MethodCall;
using platform::toolkit::MethodResult;
using testsupport::run;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace {

// Tests compare the context pointer with the address of the screen they passed in and do not
// dereference it.
struct Toast {
    QObject* context;
    std::string text;
};

// Takes the place of the real display: each toast is appended in the order of its arrival, so a
// test can check the text, the screen and the number of toasts.
struct RecordedToasts : app::ErrorToasts {
    std::vector<Toast> shown;
    void showErrorToast(QObject* context, const std::string& text) override {
        shown.push_back({context, text});
    }
};

// The provider is handed the addresses of the scope and the sink, so both are declared before it
// and outlive it. The toasts reference binds to the list inside the sink and has to follow it for
// the same reason.
struct ProviderTest : vpntest::HostFixture {
    QObject screen;
    app::LocalizationScope scope;
    RecordedToasts sink;
    std::vector<Toast>& toasts = sink.shown;
    std::unique_ptr<app::OstrelProvider> provider;
    // Callers pass the configuration as base64, while the host is expected to receive the decoded
    // JSON; the first test checks this.
    const std::string config = base::base64Encode(R"({"outbounds":[]})");

    // The provider was given pointers to the channel, the scope and the sink, so it goes first,
    // while all three still exist.
    ~ProviderTest() override { provider.reset(); }

    // A provider whose construction-time questions (status, log path) have been answered.
    app::OstrelProvider& make() {
        // Whatever the host should answer to the first questions has to be scripted before make()
        // is called, as the tests do that begin with setStatus, answer or fail.
        provider = std::make_unique<app::OstrelProvider>(&channel(), &scope, &sink);
        // The counts show that the host was asked, not that its answers are back.
        EXPECT_TRUE(waitUntil(
            [&] { return host.callCount("getOstrelStatus") >= 1 && host.callCount("getLogFilePath") >= 1; }));
        // Lets the answers reach the provider, so that its first status is in place when the test
        // goes on.
        settle();
        // With the opening questions forgotten, coreCalls() lists what the test itself causes.
        host.clearCalls();
        return *provider;
    }

    // The toggle begins at once: the busy flag is already up when this returns. The shared result
    // can be polled with done() while the test plays the host's part. A provider must exist, so
    // make() comes first.
    base::Shared<void> toggle(std::optional<std::string> cfg) {
        return base::Shared<void>(provider->toggleTunnel(&screen, std::move(cfg)));
    }
    base::Shared<void> toggle() { return toggle(config); }

    // Sends a status as the host would and waits until the provider shows it and is no longer
    // busy. Both conditions matter: after a toggle the old status may already equal the expected
    // one while the flag is still up. The assertion ends this helper, not the test that called it.
    void statusFromHost(const std::string& text) {
        host.setStatus(text);
        const app::TunnelStatus expected = app::tunnelStatusFromText(text);
        ASSERT_TRUE(waitUntil([&] { return provider->status() == expected && !provider->isBusy(); })) << text;
    }

    // Method names in the order the host received them since the last clearCalls(). Comparing the
    // whole list also catches a call too many or one out of order.
    std::vector<std::string> coreCalls() const {
        std::vector<std::string> out;
        for (const auto& call : host.calls()) out.push_back(call.method);
        return out;
    }

    // Moves virtual time by exactly one tail interval and then lets the read that falls due
    // finish.
    void tick() {
        time.advance(app::OstrelProvider::kLogTailInterval);
        settle();
    }

    // Truncates the file in place, so it can end up shorter than the part already read. The file
    // is closed on return, which puts the content on disk before the next tick.
    void rewriteLog(const QByteArray& content) {
        QFile file(QString::fromStdString(host.logFilePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    std::vector<std::string> logs() const { return provider->serviceLogs(); }
};

using Strings = std::vector<std::string>;

}  // namespace

// The busy flag covers the gap between a request and the status event that follows it. A
// successful reply to startOstrel or stopOstrel does not lower it; STARTING or STOPPING does.
TEST_F(ProviderTest, StartAndStopFollowTheHostsStatusEvents) {
    host.setStatus("STOPPED");
    app::OstrelProvider& p = make();
    EXPECT_EQ(p.status(), app::TunnelStatus::Stopped);
    EXPECT_FALSE(p.isBusy());
    // Created after make(), so the changes of the construction are not counted.
    QSignalSpy changed(&p, &app::OstrelProvider::changed);

    auto start = toggle();
    EXPECT_TRUE(p.isBusy());
    // Permission already granted: the start goes out at once, with no pause in between.
    ASSERT_TRUE(waitUntil([&] { return start.done(); }));
    EXPECT_EQ(coreCalls(), (Strings{"checkOstrelPermission", "startOstrel"}));
    // The host gets the plain JSON, not the base64 text given to toggle().
    EXPECT_EQ(*host.callsTo("startOstrel")[0].arguments.find("config"),
              platform::toolkit::EncodableValue(R"({"outbounds":[]})"));
    EXPECT_TRUE(p.isBusy());  // until the host says how the start went
    EXPECT_TRUE(toasts.empty());

    statusFromHost("STARTING");
    EXPECT_FALSE(p.connectedSince());
    // Puts five seconds between STARTING and STARTED, so the check below can tell that the
    // connection time is taken at STARTED and not when the start was asked for.
    time.advance(5s);
    statusFromHost("STARTED");
    ASSERT_TRUE(p.connectedSince());
    EXPECT_EQ(*p.connectedSince(), base::UtcTime::now());
    // The property carries the same moment as a QDateTime; both are compared in milliseconds since
    // the epoch.
    EXPECT_EQ(p.property("connectedSince").toDateTime().toMSecsSinceEpoch(), p.connectedSince()->epochMs());

    // Drops the start calls, so the list below holds the stop alone. Stopping asks for no
    // permission.
    host.clearCalls();
    auto stop = toggle();
    ASSERT_TRUE(waitUntil([&] { return stop.done(); }));
    EXPECT_EQ(coreCalls(), (Strings{"stopOstrel"}));
    EXPECT_TRUE(p.isBusy());
    EXPECT_TRUE(p.property("isBusy").toBool());
    EXPECT_FALSE(p.property("isIdle").toBool());
    statusFromHost("STOPPING");
    statusFromHost("STOPPED");
    EXPECT_FALSE(p.connectedSince());
    EXPECT_EQ(p.property("status").value<app::TunnelStatus>(), app::TunnelStatus::Stopped);
    // Two toggles raise the busy flag and four status events follow, which makes 2 + 4 = 6. It is
    // a lower bound, since a step may signal more than once.
    EXPECT_GE(changed.count(), 6);
}

// A toggle in these states completes without a call to the host, yet it raises the busy flag.
// UNKNOWN is treated as in motion too, since it does not tell whether to start or to stop.
TEST_F(ProviderTest, ToggleWhileTheTunnelIsInMotionSendsNothingAndStaysBusy) {
    app::OstrelProvider& p = make();
    for (const std::string status : {"STARTING", "STOPPING", "UNKNOWN"}) {
        // From the second round on, this event also clears the busy flag that the toggle of the
        // round before left up.
        statusFromHost(status);
        host.clearCalls();
        auto t = toggle();
        ASSERT_TRUE(waitUntil([&] { return t.done(); }));
        // Gives a call sent by mistake time to reach the host, so that the empty list means
        // something.
        settle();
        EXPECT_TRUE(host.calls().empty()) << status;
        EXPECT_TRUE(p.isBusy()) << status;
        // A long wait shows that no timeout lowers the flag.
        time.advance(1h);
        EXPECT_TRUE(p.isBusy()) << status;  // only the next status event clears it
    }
    statusFromHost("STOPPED");
}

TEST_F(ProviderTest, PermissionGrantedOnRequestWaits800msBeforeTheStart) {
    // The check says no, and the request that follows is left to the host's default answer, which
    // grants it.
    host.answer("checkOstrelPermission", false);
    app::OstrelProvider& p = make();
    auto t = toggle();
    ASSERT_TRUE(waitUntil([&] { return host.callCount("requestOstrelPermission") == 1; }));
    // The pause has to be running before the clock moves; otherwise the 799 ms could pass before
    // its timer is set.
    settle();
    time.advance(799ms);
    // A start sent too early would reach the host here, one millisecond before the end of the
    // pause.
    settle();
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_EQ(coreCalls(), (Strings{"checkOstrelPermission", "requestOstrelPermission", "startOstrel"}));
    EXPECT_TRUE(p.isBusy());
}

// One provider goes through all cases in turn, so each case also shows that the failure before it
// left the provider usable.
TEST_F(ProviderTest, FailedTogglesToastAndClearTheBusyFlag) {
    // The script prepares the host for one failure, and calls is the exact list of methods the
    // toggle may reach before it gives up.
    struct Case {
        std::string name;
        std::function<void(testsupport::FakeHost&)> script;
        bool withConfig;
        std::string toast;
        Strings calls;
    };
    const std::vector<Case> cases = {
        {"permission refused",
         [](auto& h) {
             h.answer("checkOstrelPermission", false);
             h.fail("requestOstrelPermission", "DENIED", "no");
         },
         true,
         "Service permission required",
         {"checkOstrelPermission", "requestOstrelPermission"}},
        {"no configuration",
         [](auto&) {},
         false,
         "Service configuration not available",
         {"checkOstrelPermission"}},
        {"start refused",
         [](auto& h) { h.fail("startOstrel", "START_ERROR", "denied"); },
         true,
         "Failed to start service",
         {"checkOstrelPermission", "startOstrel"}},
        {"start not implemented",
         [](auto& h) { h.notImplemented("startOstrel"); },
         true,
         "Failed to start service",
         {"checkOstrelPermission", "startOstrel"}},
    };
    app::OstrelProvider& p = make();
    for (const auto& c : cases) {
        testsupport::FakeHost* h = &host;
        c.script(*h);
        host.clearCalls();
        toasts.clear();
        // Without a configuration the permission is still checked first, but no start goes out, as
        // the expected calls of that case show.
        auto t = toggle(c.withConfig ? std::optional(config) : std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return t.done(); })) << c.name;
        EXPECT_FALSE(p.isBusy()) << c.name;
        // One failure gives one toast, also where the host was asked twice.
        ASSERT_EQ(toasts.size(), 1u) << c.name;
        EXPECT_EQ(toasts[0].context, &screen);
        EXPECT_EQ(toasts[0].text, c.toast) << c.name;
        EXPECT_EQ(coreCalls(), c.calls) << c.name;
        // Puts back the answers that later cases rely on. The failing requestOstrelPermission can
        // stay, because it is not asked once the check says yes again.
        host.answer("checkOstrelPermission", true);
        host.answer("startOstrel", true);
    }
}

// The provider is built before the German texts are loaded, so the toast has to look its text up
// when it is shown and not when the provider is made.
TEST_F(ProviderTest, ToastsComeFromTheCatalogueInForce) {
    host.fail("startOstrel", "START_ERROR", "denied");
    app::OstrelProvider& p = make();
    ASSERT_TRUE(run(scope.load(app::AppLocale("de"))));
    QObject page;
    auto t = base::Shared<void>(p.toggleTunnel(&page, config));
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, std::string(app::AppLocalizationsDe().failedToStartService()));
    // The failed start has cleared the busy flag, so the label is back to disconnected, in the
    // same language.
    EXPECT_EQ(p.statusLabel().toStdString(), std::string(app::AppLocalizationsDe().statusDisconnected()));
}

TEST_F(ProviderTest, StartRefusedAfterTheScreenWentAwayShowsNoToast) {
    // Keeps the host's reply open, so that the test decides what happens while the start request
    // is still out.
    std::optional<MethodResult> held;
    host.respond("startOstrel", [&held](const MethodCall&, MethodResult r) { held = std::move(r); });
    app::OstrelProvider& p = make();
    auto page = std::make_unique<QObject>();
    auto t = base::Shared<void>(p.toggleTunnel(page.get(), config));
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    // The screen goes while the toggle still waits, so the pointer it was called with no longer
    // names a live object when the reply comes.
    page.reset();
    // A reply of false counts as a refusal, just as an error does. With its screen gone the toast
    // is dropped, but the busy flag still has to fall.
    held->success(false);
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_TRUE(toasts.empty());
    EXPECT_FALSE(p.isBusy());
}

// INVALID leads to the permission check and the start, not to a stop and not to the silent wait of
// the states in motion.
TEST_F(ProviderTest, InvalidIsStartedLikeStopped) {
    host.setStatus("INVALID");
    app::OstrelProvider& p = make();
    ASSERT_EQ(p.status(), app::TunnelStatus::Invalid);
    auto t = toggle();
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_EQ(coreCalls(), (Strings{"checkOstrelPermission", "startOstrel"}));
}

TEST_F(ProviderTest, RefusedStopClearsBusyRefreshesAndReports) {
    host.setStatus("STARTED");
    // The stop is refused while the tunnel is up, so no status event follows that could lower the
    // busy flag. The provider has to lower it by itself.
    host.fail("stopOstrel", "NO_MANAGER", "Ostrel manager not initialized");
    app::OstrelProvider& p = make();
    ASSERT_EQ(p.status(), app::TunnelStatus::Started);
    // Opened after make(), so it holds what the toggle logs and nothing from the construction.
    base::LogCapture log;
    auto t = toggle();
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_FALSE(p.isBusy());
    // After the refusal the provider asks the host where the tunnel stands. The answer is still
    // STARTED, so the status stays as it was.
    EXPECT_EQ(coreCalls(), (Strings{"stopOstrel", "getOstrelStatus"}));
    EXPECT_EQ(p.status(), app::TunnelStatus::Started);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Could not stop the service");
    EXPECT_TRUE(log.contains("[OstrelProvider] Stop request failed"));
}

// A toggle can outlive the provider it was called on. It must then finish without a further call
// to the host and without a toast.
TEST_F(ProviderTest, ProviderGoneDuringAToggleIsLeftAlone) {
    std::optional<MethodResult> held;
    host.respond("checkOstrelPermission",
                 [&held](const MethodCall&, MethodResult r) { held = std::move(r); });
    make();
    auto t = toggle();
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    // The provider is destroyed while the toggle waits for the permission check.
    provider.reset();
    // With a living provider this answer would lead to requestOstrelPermission; here the toggle
    // just ends.
    held->success(false);
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_EQ(host.callCount("requestOstrelPermission"), 0u);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(ProviderTest, StatusLabelAndColourFollowStatusAndBusy) {
    // The start is left unanswered, so the busy flag is lowered by the STARTING event and not by a
    // reply.
    std::optional<MethodResult> held;
    host.respond("startOstrel", [&held](const MethodCall&, MethodResult r) { held = std::move(r); });
    app::OstrelProvider& p = make();
    auto label = [&] { return p.statusLabel().toStdString(); };
    EXPECT_EQ(label(), "Disconnected");
    EXPECT_EQ(p.statusColor().primary, QColor("#F44336"));
    auto t = toggle();
    // Stopped and busy reads as connecting; Started and busy, further down, reads as
    // disconnecting. The label is right as soon as toggle() returns.
    EXPECT_EQ(label(), "Connecting...");
    statusFromHost("STARTING");
    EXPECT_EQ(p.property("statusColor").value<QColor>(), QColor("#FF9800"));
    EXPECT_EQ(label(), "Disconnected");  // not busy and not up
    statusFromHost("STARTED");
    EXPECT_EQ(label(), "Connected");
    EXPECT_EQ(p.statusColor().primary, QColor("#4CAF50"));
    auto stop = toggle();
    EXPECT_EQ(label(), "Disconnecting...");
    statusFromHost("STOPPING");
    EXPECT_EQ(p.statusColor().primary, QColor("#FF9800"));
    // UNKNOWN shares the red of the stopped state, while STARTING and STOPPING share the orange.
    statusFromHost("UNKNOWN");
    EXPECT_EQ(p.statusColor().primary, QColor("#F44336"));
}

// While the tunnel is down the answer is false and the host is not asked. While it is up the
// host's answer counts, and a method it does not implement reads as false.
TEST_F(ProviderTest, RouteModeIsAskedOnlyWhileUp) {
    app::OstrelProvider& p = make();
    EXPECT_FALSE(run(p.selectRouteMode(true)));
    EXPECT_EQ(host.callCount("selectOutbound"), 0u);
    statusFromHost("STARTED");
    EXPECT_FALSE(run(p.selectRouteMode(true)));  // this host does not implement it
    host.answer("selectOutbound", true);
    EXPECT_TRUE(run(p.selectRouteMode(false)));
    auto calls = host.callsTo("selectOutbound");
    // Two, because the request made while the tunnel was down did not reach the host.
    ASSERT_EQ(calls.size(), 2u);
    // True selects the tag Proxy and false direct-out. debugString puts text in quotes, hence the
    // escaped ones here.
    EXPECT_EQ(calls[0].arguments.find("outboundTag")->debugString(), "\"Proxy\"");
    EXPECT_EQ(calls[1].arguments.find("outboundTag")->debugString(), "\"direct-out\"");
    EXPECT_EQ(calls[1].arguments.find("groupTag")->debugString(), "\"DomesticSplit\"");
}

TEST_F(ProviderTest, RuleSetRefreshIsAsked600sAfterTheTunnelCameUp) {
    app::OstrelProvider& p = make();
    QSignalSpy refresh(&p, &app::OstrelProvider::ruleSetRefreshRequested);
    statusFromHost("STARTING");
    statusFromHost("STARTED");
    // The repeated STARTED comes at 300 s. Then 300 + 299 = 599 s bring nothing and one more
    // second brings the signal; a timer restarted at 300 s would not fire before 900 s.
    time.advance(300s);
    statusFromHost("STARTED");  // a repeated "STARTED" neither restarts the timer nor the connection time
    time.advance(299s);
    EXPECT_EQ(refresh.count(), 0);
    time.advance(1s);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_TRUE(p.ruleSetRefreshDone());
    // One connection asks once, however long it lasts.
    time.advance(1h);
    EXPECT_EQ(refresh.count(), 1);

    // A connection that goes down before its 600 s asks nothing.
    statusFromHost("STOPPED");
    statusFromHost("STARTED");
    // A new connection starts with the flag down, so it can ask again.
    EXPECT_FALSE(p.ruleSetRefreshDone());
    // The stop at 500 s has to cancel the timer, or it would fire during the hour that follows.
    time.advance(500s);
    statusFromHost("STOPPED");
    time.advance(1h);
    EXPECT_EQ(refresh.count(), 1);
}

TEST_F(ProviderTest, ResumeAsksTheRefreshOnceWhenTheTimerCouldNotFire) {
    host.setStatus("STARTED");
    app::OstrelProvider& p = make();
    ASSERT_TRUE(p.connectedSince());  // learnt from the status question
    QSignalSpy refresh(&p, &app::OstrelProvider::ruleSetRefreshRequested);

    // No time has passed since the connection came up, so coming to the front must not ask yet.
    p.appLifecycleChanged(Qt::ApplicationActive);  // too early: nothing
    settle();
    EXPECT_EQ(refresh.count(), 0);

    // The app was suspended: the wall clock moved on, the timer did not run.
    time.timers().shiftWall(700s);
    // Going inactive is no resume and asks nothing, although the 600 s are over by the wall clock.
    p.appLifecycleChanged(Qt::ApplicationInactive);
    settle();
    EXPECT_EQ(refresh.count(), 0);
    p.appLifecycleChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] { return refresh.count() == 1; }));
    // The timer of this connection falls due within this hour. It has to see that the resume has
    // already asked, and so does the second resume.
    time.advance(1h);
    p.appLifecycleChanged(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(refresh.count(), 1);
}

TEST_F(ProviderTest, LogTailJoinsLinesAcrossReads) {
    host.appendLog("a\nb");
    app::OstrelProvider& p = make();
    // The piece "b" has no line end yet and is held back until the rest arrives.
    EXPECT_EQ(logs(), (Strings{"a"}));  // read once at once
    QSignalSpy changed(&p, &app::OstrelProvider::changed);

    host.appendLog("c\r\n");
    tick();
    // The held "b" is joined with "c". Only the line feed ends a line, so the carriage return
    // stays in the text.
    EXPECT_EQ(logs(), (Strings{"a", "bc\r"}));

    // Three lines of nothing but white space: two blanks, a tab with a carriage return, and an
    // empty one. None is kept.
    host.appendLog("  \n\t\r\n\n");
    tick();
    tick();
    EXPECT_EQ(logs().size(), 2u);
    // The single change comes from "bc"; reads that add no line do not signal.
    EXPECT_EQ(changed.count(), 1);

    // A character split between two reads arrives whole.
    host.appendLog("caf\xC3");
    tick();
    // The bytes C3 A9 are é in UTF-8, so decoding each read by itself would spoil both halves. FF
    // is not valid UTF-8 and becomes the replacement character, whose bytes are EF BF BD.
    host.appendLog("\xA9 \xFF\n");
    tick();
    EXPECT_EQ(logs().back(), "caf\xC3\xA9 \xEF\xBF\xBD");
    EXPECT_EQ(p.property("serviceLogs").toStringList().back(), QString::fromUtf8("café \uFFFD"));
}

TEST_F(ProviderTest, LogTailKeepsTheNewest7000Lines) {
    std::string text;
    for (int i = 0; i <= 7000; ++i) text += "line " + std::to_string(i) + "\n";
    host.appendLog(text);
    make();
    auto held = logs();
    ASSERT_EQ(held.size(), 7000u);
    EXPECT_EQ(held.front(), "line 1");
    EXPECT_EQ(held.back(), "line 7000");
    // The limit also holds for later reads: one line in at the end, one out at the front.
    host.appendLog("line 7001\n");
    tick();
    EXPECT_EQ(logs().size(), 7000u);
    EXPECT_EQ(logs().front(), "line 2");
}

TEST_F(ProviderTest, ShrunkLogFileRestartsTheTail) {
    // These are 18 bytes, the last four of them a line without an end.
    host.appendLog("one\ntwo\nthree\npart");
    make();
    EXPECT_EQ(logs(), (Strings{"one", "two", "three"}));
    // Four bytes are less than the 18 already read, which tells the tail that the file was started
    // over.
    rewriteLog("new\n");  // shorter than what was read
    tick();
    // The old lines are gone and so is the held "part"; otherwise the first line would read
    // "partnew".
    EXPECT_EQ(logs(), (Strings{"new"}));
    // Reading goes on from the new end of the file, so "new" is not read a second time.
    host.appendLog("more\n");
    tick();
    EXPECT_EQ(logs(), (Strings{"new", "more"}));
}

// Clearing also resets the reading position, so a line written to the emptied file arrives whole.
TEST_F(ProviderTest, ClearEmptiesLinesAndFile) {
    host.appendLog("one\ntwo\n");
    app::OstrelProvider& p = make();
    p.clearServiceLogs();
    EXPECT_TRUE(logs().empty());
    QFile file(QString::fromStdString(host.logFilePath()));
    EXPECT_EQ(file.size(), 0);
    host.appendLog("three\n");
    tick();
    EXPECT_EQ(logs(), (Strings{"three"}));
}

TEST_F(ProviderTest, ExportShowsTheNewest1000Lines) {
    std::string text;
    for (int i = 1; i <= 1500; ++i) text += "l" + std::to_string(i) + "\n";
    host.appendLog(text);
    app::OstrelProvider& p = make();
    const std::string out = p.exportServiceLogs().toStdString();
    // Reads the virtual wall clock, which stands still between the export and this call, so both
    // give the same time.
    auto exportedAt = [] {
        return QDateTime::fromMSecsSinceEpoch(base::Timers::instance().wallMs())
            .toString(Qt::ISODateWithMs)
            .toStdString();
    };
    // With 1500 lines and room for 1000, the first 500 are left out and the text begins at l501.
    const std::string header = "=== Service Logs ===\nExported at: " + exportedAt() +
                               "\nTotal entries: 1500\n(showing last 1000 of 1500 entries)\n\nl501\nl502\n";
    EXPECT_EQ(out.substr(0, header.size()), header);
    EXPECT_TRUE(out.ends_with("\nl1499\nl1500\n"));
    // Five line ends belong to the head (title, time, total, the note on the shortened list and
    // the blank line), then one to each of the 1000 entries.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5 + 1000);

    p.clearServiceLogs();
    host.appendLog("x\n");
    // The tick moves the clock, so the expected time is worked out anew below. With a single entry
    // the note about a shortened list is missing.
    tick();
    EXPECT_EQ(p.exportServiceLogs().toStdString(),
              "=== Service Logs ===\nExported at: " + exportedAt() + "\nTotal entries: 1\n\nx\n");
}

TEST_F(ProviderTest, NoLogPathMeansNoTail) {
    // An error and an empty path have to end alike: no lines, and one message that says why.
    for (bool empty : {false, true}) {
        if (empty) {
            host.answer("getLogFilePath", "");
        } else {
            host.fail("getLogFilePath", "NO_APP_GROUP", "Failed to get App Group container");
        }
        // Opened before make(), because the message is logged while the opening questions are
        // answered.
        base::LogCapture log;
        host.appendLog("a\n");
        // In the second round this replaces the provider of the first, and the new one asks for
        // the log path again.
        make();
        tick();
        EXPECT_TRUE(logs().empty());
        EXPECT_TRUE(log.contains("[OstrelProvider] Error: No log path returned from native"));
        EXPECT_FALSE(log.contains("Using native log path"));
    }
}

TEST_F(ProviderTest, DisposedProviderHearsNothingMore) {
    app::OstrelProvider& p = make();
    QSignalSpy refresh(&p, &app::OstrelProvider::ruleSetRefreshRequested);
    statusFromHost("STARTED");
    p.disposeOstrelProvider();
    // The status is set directly, since statusFromHost() would wait for a change that a disposed
    // provider does not make.
    host.setStatus("STOPPED");
    host.appendLog("late\n");
    settle();
    // Long enough for many tail intervals and for the 600 s of the rule-set refresh.
    time.advance(1h);
    settle();
    EXPECT_EQ(p.status(), app::TunnelStatus::Started);
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(refresh.count(), 0);
    // The status still reads Started, so it is the disposal that makes the answer false.
    EXPECT_FALSE(run(p.selectRouteMode(true)));
}
