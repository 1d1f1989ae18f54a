// The core channel client against a scripted host: every call's answer and
// default, the status stream and its re-subscriptions.
#include <QSignalSpy>
#include <functional>

#include "base/base64.h"
#include "tests/app/vpn/channel/host_fixture.h"

using platform::toolkit::EncodableMap;
using platform::toolkit::EncodableValue;
using platform::toolkit::EventChannel;
using platform::toolkit::EventSink;
using platform::toolkit::MethodError;
using testsupport::FakeHost;
using testsupport::run;
using namespace std::chrono_literals;

namespace {

// Each test gets its own engine, host and virtual clock from the fixture, whose destructor resets
// the process-wide channel, so neither its messenger binding nor a kept answer reaches the next
// test.
struct ChannelTest : vpntest::HostFixture {};

// These overloads turn each result type into text, so that calls with different return types fit
// one table and compare as strings.
std::string shown(bool v) { return v ? "true" : "false"; }
std::string shown(const std::string& v) { return v; }
// A missing value gets its own marker, which keeps it distinct from an empty string.
std::string shown(const std::optional<std::string>& v) { return v ? *v : "<none>"; }
std::string shown(app::TunnelStatus v) { return std::string(app::tunnelStatusText(v)); }

// One row ties the method name scripted on the host to the client call that sends it, with the
// text expected on success and on failure.
struct Operation {
    std::string method;
    std::function<std::string(app::OstrelChannel&)> call;
    std::string fallback;       // the default on any failure
    EncodableValue goodAnswer;  // what a working host answers
    std::string goodResult;
};

// Erases the result type: the returned function runs the task to its end and passes the value to
// the matching shown overload. Callers must spell out T, because it cannot be deduced from a
// lambda, and op is copied so that it outlives this call.
template <typename T>
std::function<std::string(app::OstrelChannel&)> calling(
    std::function<QCoro::Task<T>(app::OstrelChannel&)> op) {
    return [op](app::OstrelChannel& c) { return shown(run(op(c))); };
}

std::vector<Operation> operations() {
    // startOstrel answers false without asking the host when its argument does not decode, so the
    // row needs real Base64 for its good answer to be reached.
    const std::string config = base::base64Encode(R"({"log":{}})");
    // In each row the good result differs from the fallback, for example "direct" against
    // "appstore"; otherwise a call that ignored the host's answer could pass.
    return {
        {"getOstrelStatus", calling<app::TunnelStatus>([](auto& c) { return c.getOstrelStatus(); }),
         "STOPPED", "STARTED", "STARTED"},
        {"startOstrel", calling<bool>([config](auto& c) { return c.startOstrel(config); }), "false", true,
         "true"},
        {"stopOstrel", calling<bool>([](auto& c) { return c.stopOstrel(); }), "false", true, "true"},
        {"checkOstrelPermission", calling<bool>([](auto& c) { return c.checkOstrelPermission(); }), "false",
         true, "true"},
        {"requestOstrelPermission", calling<bool>([](auto& c) { return c.requestOstrelPermission(); }),
         "false", true, "true"},
        {"getRuleSetDir", calling<std::optional<std::string>>([](auto& c) { return c.getRuleSetDir(); }),
         "<none>", "/rules", "/rules"},
        {"getLogFilePath", calling<std::optional<std::string>>([](auto& c) { return c.getLogFilePath(); }),
         "<none>", "/debug.log", "/debug.log"},
        {"selectOutbound", calling<bool>([](auto& c) { return c.selectOutbound("DomesticSplit", "Proxy"); }),
         "false", true, "true"},
        {"getDistributionChannel", calling<std::string>([](auto& c) { return c.getDistributionChannel(); }),
         "appstore", "direct", "direct"},
    };
}

}  // namespace

TEST_F(ChannelTest, EveryCallAnswersItsDefaultOnAnyFailure) {
    using Script = std::function<void(testsupport::FakeHost&, const std::string&)>;
    // The last two check strictness: the integer 1 is not taken as true, and a list holding true
    // is not unwrapped. The third answers successfully, but with an empty value.
    const std::vector<std::pair<std::string, Script>> failures = {
        {"error", [](auto& h, const auto& m) { h.fail(m, "NO_MANAGER", "Service manager not initialized"); }},
        {"not implemented", [](auto& h, const auto& m) { h.notImplemented(m); }},
        {"nothing", [](auto& h, const auto& m) { h.answer(m, {}); }},
        {"wrong type", [](auto& h, const auto& m) { h.answer(m, std::int32_t{1}); }},
        {"a list", [](auto& h, const auto& m) { h.answer(m, platform::toolkit::EncodableList{true}); }},
    };
    for (const auto& op : operations()) {
        host.answer(op.method, op.goodAnswer);
        EXPECT_EQ(op.call(channel()), op.goodResult) << op.method;
        for (const auto& [name, script] : failures) {
            script(host, op.method);
            EXPECT_EQ(op.call(channel()), op.fallback) << op.method << " when the host answers " << name;
        }
    }
}

TEST_F(ChannelTest, CallsAnswerDefaultsOnceTheMessengerIsGone) {
    {
        // This must be the first start in the test, because later ones keep the first messenger.
        // The engine dies at the end of the block while the channel lives on, still bound to it.
        platform::toolkit::Engine gone(platform::toolkit::Engine::Mode::Headless);
        app::OstrelChannel::start(gone.appMessenger());
    }
    app::OstrelChannel* orphan = app::OstrelChannel::instance();
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(run(orphan->getOstrelStatus()), app::TunnelStatus::Stopped);
    EXPECT_FALSE(run(orphan->checkOstrelPermission()));
    EXPECT_EQ(run(orphan->getLogFilePath()), std::nullopt);
    EXPECT_EQ(run(orphan->fetchDistributionChannel()), "appstore");
}

TEST_F(ChannelTest, StartedOnceForTheProcess) {
    app::OstrelChannel& first = channel();
    EXPECT_EQ(app::OstrelChannel::instance(), &first);
    platform::toolkit::Engine other(platform::toolkit::Engine::Mode::Headless);
    // The second messenger is ignored, so a caller cannot move a running channel to another
    // engine; only a reset allows a new binding.
    EXPECT_EQ(&app::OstrelChannel::start(other.appMessenger()),
              &first);  // stays bound to its first messenger
    app::OstrelChannel::reset();
    EXPECT_EQ(app::OstrelChannel::instance(), nullptr);
}

TEST_F(ChannelTest, StartSendsTheDecodedConfigurationText) {
    // The non-ASCII letter checks that the UTF-8 text survives both the decoding and the trip to
    // the host.
    const std::string json = R"({"outbounds":[{"tag":"Proxy","server":"ü.example"}],"n":1})";
    EXPECT_TRUE(run(channel().startOstrel(base::base64Encode(json))));
    ASSERT_EQ(host.callCount("startOstrel"), 1u);
    // The host receives the plain JSON under "config", not the Base64 that the caller passed.
    EXPECT_EQ(host.callsTo("startOstrel")[0].arguments, EncodableValue(EncodableMap{{"config", json}}));

    host.fail("startOstrel", "START_ERROR", "denied");
    EXPECT_FALSE(run(channel().startOstrel(base::base64Encode(json))));

    // Not Base64, or bytes that are not UTF-8: refused here, the host hears nothing.
    host.clearCalls();
    // The first has characters outside the Base64 alphabet. "e30" is "{}" without its closing "=",
    // so missing padding is refused too. The third is valid Base64, but its byte C3 opens a
    // two-byte UTF-8 sequence that 28 cannot continue.
    for (const std::string& bad :
         {std::string("not base64!"), std::string("e30"), base::base64Encode("{\"a\":\"\xC3\x28\"}")})
        EXPECT_FALSE(run(channel().startOstrel(bad))) << bad;
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
}

TEST_F(ChannelTest, SelectOutboundIsFalseAgainstThisHost) {
    EXPECT_FALSE(
        run(channel().selectOutbound("DomesticSplit", "direct-out")));  // not implemented by the host
    // The false result comes from the host's reply and not from a local refusal: the call was
    // sent, with both tags under their own keys.
    ASSERT_EQ(host.callCount("selectOutbound"), 1u);
    EXPECT_EQ(host.callsTo("selectOutbound")[0].arguments,
              EncodableValue(EncodableMap{{"groupTag", "DomesticSplit"}, {"outboundTag", "direct-out"}}));
    host.answer("selectOutbound", "true");  // a text is not a boolean
    EXPECT_FALSE(run(channel().selectOutbound("DomesticSplit", "Proxy")));
}

TEST_F(ChannelTest, DistributionChannelIsTheStoreUnlessDirect) {
    // Only the exact text "direct" counts, case included; anything else, even a boolean, means the
    // store.
    const std::vector<std::pair<EncodableValue, std::string>> cases = {{"direct", "direct"},
                                                                       {"appstore", "appstore"},
                                                                       {"Direct", "appstore"},
                                                                       {"", "appstore"},
                                                                       {true, "appstore"}};
    // "direct" runs first, so the later rows would fail if the call kept its first answer.
    for (const auto& [answer, expected] : cases) {
        host.answer("getDistributionChannel", answer);
        EXPECT_EQ(run(channel().fetchDistributionChannel()), expected) << answer.debugString();
    }
    host.fail("getDistributionChannel", "error", "boom");
    EXPECT_EQ(run(channel().fetchDistributionChannel()), "appstore");
}

TEST_F(ChannelTest, RuleSetDirIsAskedOnceAndKeptEvenWhenMissing) {
    // The first answer is a failure, and it is kept like a good one: although the host can answer
    // by the second call, the result stays empty and the host is asked once.
    host.fail("getRuleSetDir", "NO_APP_GROUP", "Failed to get App Group container");
    EXPECT_EQ(run(channel().cachedRuleSetDir()), std::nullopt);
    host.answer("getRuleSetDir", host.ruleSetDir());
    EXPECT_EQ(run(channel().cachedRuleSetDir()), std::nullopt);
    EXPECT_EQ(host.callCount("getRuleSetDir"), 1u);

    // A reset drops the kept answer, so the next call asks again and the one after it does not,
    // which makes two requests in all.
    app::OstrelChannel::reset();
    EXPECT_EQ(run(channel().cachedRuleSetDir()), host.ruleSetDir());
    EXPECT_EQ(run(channel().cachedRuleSetDir()), host.ruleSetDir());
    EXPECT_EQ(host.callCount("getRuleSetDir"), 2u);
}

TEST_F(ChannelTest, RuleSetDirCallsBeforeTheFirstAnswerEachAskAndTheLastAnswerWins) {
    std::vector<platform::toolkit::MethodResult> held;
    // Keeps the replies open, so that the test decides when and in which order the two calls are
    // answered.
    host.respond("getRuleSetDir", [&held](const auto&, auto result) { held.push_back(result); });
    base::Shared<std::optional<std::string>> first(channel().cachedRuleSetDir());
    base::Shared<std::optional<std::string>> second(channel().cachedRuleSetDir());
    // Both requests arrive while neither has an answer: a call under way is not shared with the
    // next caller.
    ASSERT_TRUE(testsupport::waitUntil([&] { return held.size() == 2; }));
    // Answered in reverse order, to tell the last answer apart from the last call.
    held[1].success("/second");
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.done(); }));
    held[0].success("/first");
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.done(); }));
    EXPECT_EQ(*first.peek(), "/first");
    EXPECT_EQ(*second.peek(), "/second");
    // Each caller got its own reply, but the kept value is "/first", which arrived last and
    // replaced "/second". This third call is served from it, so the count stays at two.
    EXPECT_EQ(run(channel().cachedRuleSetDir()), "/first");
    EXPECT_EQ(host.callCount("getRuleSetDir"), 2u);
}

TEST_F(ChannelTest, StatusStreamCarriesEveryStatusToEveryListener) {
    host.setStatus("STOPPED");
    QSignalSpy early(&channel(), &app::OstrelChannel::statusStream);
    // The first status must have arrived before the second spy is attached, or that spy would
    // count it as well.
    ASSERT_TRUE(testsupport::waitUntil([&] { return early.count() == 1; }));  // the status at subscription
    EXPECT_EQ(early[0][0].value<app::TunnelStatus>(), app::TunnelStatus::Stopped);

    QSignalSpy late(&channel(), &app::OstrelChannel::statusStream);  // sees only what comes after it
    // Three changes in a row with no wait between them: each must arrive as its own event, not
    // merged into the latest.
    host.setStatus("STARTING");
    host.setStatus("STARTED");
    host.setStatus("UNKNOWN");
    ASSERT_TRUE(testsupport::waitUntil([&] { return late.count() == 3; }));
    // One status at subscription plus the three changes.
    EXPECT_EQ(early.count(), 4);
    EXPECT_EQ(late[1][0].value<app::TunnelStatus>(), app::TunnelStatus::Started);
    EXPECT_EQ(late[2][0].value<app::TunnelStatus>(), app::TunnelStatus::Unknown);

    // After closing, a change at the host no longer reaches listeners. The settle below gives a
    // stray event time to arrive before the count is checked.
    channel().closeStatusStream();
    host.setStatus("STOPPED");
    settle();
    EXPECT_EQ(late.count(), 3);
}

TEST_F(ChannelTest, MalformedEventsAreDroppedAlone) {
    EventSink sink;
    // Takes the status channel over from the fake host to send raw events. It must be in place
    // before the first channel() call, which starts the client and its subscription.
    EventChannel(&engine.messenger(), FakeHost::kStatusChannel)
        .setStreamHandler({.onListen = [&sink](const EncodableValue&, EventSink s) {
            sink = std::move(s);
            return std::optional<MethodError>();
        }});
    QSignalSpy spy(&channel(), &app::OstrelChannel::statusStream);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink.active(); }));
    // Broken in turn: another type, data that is not text, no data, a type that is not text, and
    // no map at all.
    sink.success(EncodableMap{{"type", "log"}, {"data", "STARTED"}});
    sink.success(EncodableMap{{"type", "status"}, {"data", std::int32_t{2}}});
    sink.success(EncodableMap{{"type", "status"}});
    sink.success(EncodableMap{{"type", std::int32_t{1}}, {"data", "STARTED"}});
    sink.success("STARTED");
    // An unknown extra key does not spoil an event. Arriving after the bad ones, it also shows
    // that they did not end the stream.
    sink.success(EncodableMap{{"type", "status"}, {"data", "STARTED"}, {"extra", true}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy[0][0].value<app::TunnelStatus>(), app::TunnelStatus::Started);
    // This counts re-subscriptions only, so the first listen leaves it at zero.
    EXPECT_EQ(channel().subscriptionCount(), 0);  // nothing of this counts as a platform error
}

TEST_F(ChannelTest, ResubscribesTenTimesAfterPlatformErrors300msLater) {
    host.setStatus("STARTED");
    QSignalSpy spy(&channel(), &app::OstrelChannel::statusStream);
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.listenCount() == 1 && spy.count() == 1; }));

    for (int i = 1; i <= 10; ++i) {
        host.sendStatusError("stream_failed", "lost " + std::to_string(i));
        // The client cancels the failed subscription. Waiting for that ensures the error has been
        // handled before the clock moves, so the delay is measured from a known moment.
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.cancelCount() == i; })) << i;
        // Stops 1 ms short of the delay, so that a retry after anything under 300 ms is caught;
        // the next step completes it.
        time.advance(299ms);
        settle();
        EXPECT_EQ(host.listenCount(), i) << "re-subscribed early after error " << i;
        time.advance(1ms);
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.listenCount() == i + 1; })) << i;
        // The new subscription delivers the present status again; good events do not reset the count.
        ASSERT_TRUE(testsupport::waitUntil([&] { return spy.count() == i + 1; })) << i;
        EXPECT_EQ(channel().subscriptionCount(), i);
    }

    // The eleventh error finds the ten retries used up: even 10 s later there is no new listen and
    // no cancel, leaving 1 + 10 listens and 10 cancels.
    host.sendStatusError("stream_failed", "lost 11");
    settle();
    time.advance(10s);
    settle();
    EXPECT_EQ(host.listenCount(), 11);
    EXPECT_EQ(host.cancelCount(), 10);
    // The last subscription stays active after an error it no longer answers.
    host.setStatus("STOPPED");
    // Eleven statuses came from the eleven subscriptions, and this change is the twelfth.
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.count() == 12; }));
    EXPECT_EQ(spy.last()[0].value<app::TunnelStatus>(), app::TunnelStatus::Stopped);
}

TEST_F(ChannelTest, ARefusedListenCountsAsAPlatformError) {
    int listens = 0;
    // Here the listen itself is answered with an error, so no stream ever opens. The handler must
    // be set before channel() starts the client.
    EventChannel(&engine.messenger(), FakeHost::kStatusChannel)
        .setStreamHandler({.onListen = [&listens](const EncodableValue&, const EventSink&) {
            ++listens;
            return std::optional<MethodError>(MethodError{"NOT_READY", "no status yet", {}});
        }});
    channel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return listens == 1; }));
    // Twenty rounds of 300 ms are twice what ten retries need, so a client that went on retrying
    // would exceed the expected count.
    for (int i = 0; i < 20; ++i) {
        time.advance(300ms);
        settle();
    }
    // The first listen plus ten retries; refused listens use up the same allowance as errors on an
    // open stream.
    EXPECT_EQ(listens, 11);
    EXPECT_EQ(channel().subscriptionCount(), 10);
}
