/*
 * Checks the scripted host that other tests can use in place of a real one, calling it from the
 * app's side of an engine without a window. It covers the default answers and the record of calls,
 * answers replaced per method, and status events. Each request passes through the real channels,
 * so what is tested is what an app would receive.
 */
#include "tests/support/host/fake_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/toolkit/engine.h"
#include "tests/support/wait.h"

using namespace platform::toolkit;
using testsupport::FakeHost;
using testsupport::run;
using testsupport::waitUntil;

namespace {

// The engine comes first because the host and both channels use its messengers, and it is
// destroyed last. The host serves one end while the channels speak from the app's end.
struct FakeHostTest : ::testing::Test {
    Engine engine{Engine::Mode::Headless};
    FakeHost host{engine.messenger()};
    MethodChannel core{&engine.appMessenger(), FakeHost::kCoreChannel};
    EventChannel status{&engine.appMessenger(), FakeHost::kStatusChannel};

    // Runs the event loop until the reply is there. It does not suit a call whose answer the test
    // itself will give later, since the test would not get that far.
    MethodReply call(std::string method, EncodableValue args = {}) {
        return run(core.invoke(std::move(method), std::move(args)));
    }
};

EncodableValue statusEvent(const char* text) { return EncodableMap{{"type", "status"}, {"data", text}}; }

}  // namespace

TEST_F(FakeHostTest, AnswersLikeAnIdleHostAndRecordsCalls) {
    EXPECT_EQ(call("checkOstrelPermission").value(), EncodableValue(true));
    EXPECT_EQ(call("requestOstrelPermission").value(), EncodableValue(true));
    EXPECT_EQ(call("startOstrel", EncodableMap{{"config", "{}"}}).value(), EncodableValue(true));
    EXPECT_EQ(call("stopOstrel").value(), EncodableValue(true));
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STOPPED"));
    EXPECT_EQ(call("getDistributionChannel").value(), EncodableValue("appstore"));
    EXPECT_TRUE(call("selectOutbound", EncodableMap{{"groupTag", "Proxy"}, {"outboundTag", "jp"}})
                    .isNotImplemented());

    auto log = call("getLogFilePath").value();
    auto rules = call("getRuleSetDir").value();
    // Stops the test before the pointers from getIf are followed, as they would be null for any
    // other kind of value.
    ASSERT_TRUE(log.is<std::string>() && rules.is<std::string>());
    EXPECT_EQ(*log.getIf<std::string>(), host.logFilePath());
    EXPECT_EQ(QFileInfo(QString::fromStdString(host.logFilePath())).fileName(), "debug.log");
    // The file is there before anything has been logged, so an app can open it straight away.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(host.logFilePath())));
    EXPECT_TRUE(QString::fromStdString(*rules.getIf<std::string>()).endsWith("/working/rules"));
    EXPECT_TRUE(QDir(QString::fromStdString(host.ruleSetDir())).exists());
    host.appendLog("line 1\nline 2\n");
    QFile file(QString::fromStdString(host.logFilePath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "line 1\nline 2\n");

    // Seven calls above plus the two for paths. The one answered as not implemented is recorded as
    // well.
    ASSERT_EQ(host.calls().size(), 9u);
    EXPECT_EQ(host.calls()[2].method, "startOstrel");
    EXPECT_EQ(host.calls()[2].arguments, EncodableValue(EncodableMap{{"config", "{}"}}));
    // debugString puts quotes around a text, which is why they are part of the expected value.
    EXPECT_EQ(host.callsTo("selectOutbound")[0].arguments.find("outboundTag")->debugString(), "\"jp\"");
    host.clearCalls();
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
}

TEST_F(FakeHostTest, ScriptedAnswers) {
    host.fail("startOstrel", "START_ERROR", "The start was refused", "details");
    host.answer("getDistributionChannel", "direct");
    host.notImplemented("checkOstrelPermission");
    host.fail("getLogFilePath", "NO_APP_GROUP", "Failed to get App Group container");
    // A null answer is a success with no value, which differs from not implemented.
    host.answer("getRuleSetDir", nullptr);
    EXPECT_EQ(call("startOstrel", EncodableMap{{"config", ""}}).error(),
              (MethodError{"START_ERROR", "The start was refused", "details"}));
    EXPECT_EQ(call("getDistributionChannel").value(), EncodableValue("direct"));
    EXPECT_TRUE(call("checkOstrelPermission").isNotImplemented());
    EXPECT_EQ(call("getLogFilePath").error().code, "NO_APP_GROUP");
    EXPECT_TRUE(call("getRuleSetDir").value().isNull());

    // An answer given later, after the test has seen the call.
    std::optional<MethodResult> pending;
    // Replaces the failure scripted for this method above. Moving the result out keeps the call
    // open until the test answers it.
    host.respond("startOstrel", [&](const MethodCall&, MethodResult result) { pending = std::move(result); });
    std::optional<MethodReply> reply;
    // Started with a callback, because the test has to go on and give the answer itself.
    core.invokeMethod("startOstrel", EncodableMap{{"config", "x"}}, [&](const MethodReply& r) { reply = r; });
    ASSERT_TRUE(waitUntil([&] { return pending.has_value(); }));
    EXPECT_FALSE(reply.has_value());
    pending->success(true);
    // The status can be set with nobody listening; it then becomes the answer to getOstrelStatus.
    host.setStatus("STARTING");
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->value(), EncodableValue(true));
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STARTING"));
}

TEST_F(FakeHostTest, StatusEvents) {
    std::vector<EncodableValue> events;
    std::vector<MethodError> errors;
    EventCallbacks callbacks{.onEvent = [&](const EncodableValue& e) { events.push_back(e); },
                             .onError = [&](const MethodError& e) { errors.push_back(e); }};

    // No status known: listening sends nothing until one is set.
    auto sub = status.listen({}, callbacks);
    // The listen has to arrive before a status is set. Otherwise the host would merely remember
    // the latest one, and the new listener would get "STARTED" without "STARTING".
    ASSERT_TRUE(waitUntil([&] { return host.listening(); }));
    host.setStatus("STARTING");
    host.setStatus("STARTED");
    host.sendStatusError("BROKEN", "lost");
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2 && errors.size() == 1; }));
    EXPECT_EQ(events, (std::vector<EncodableValue>{statusEvent("STARTING"), statusEvent("STARTED")}));
    EXPECT_EQ(errors[0], (MethodError{"BROKEN", "lost", {}}));

    sub.cancel();
    ASSERT_TRUE(waitUntil([&] { return host.cancelCount() == 1; }));
    EXPECT_FALSE(host.listening());
    // Set between listeners, so it is remembered and not sent to the cancelled one.
    host.setStatus("STOPPING");

    // A new listener gets the current status at once.
    events.clear();
    // Uses the same callbacks again; events was emptied first, so its one entry must come from
    // this second listen.
    auto again = status.listen({}, callbacks);
    ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
    EXPECT_EQ(events[0], statusEvent("STOPPING"));
    // The count covers both listens and does not go down on a cancel.
    EXPECT_EQ(host.listenCount(), 2);
}
