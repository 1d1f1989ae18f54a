/*
 * Drives method and event channels over an in-process messenger pair, with the host serving on one
 * end and the app calling or listening on the other. Messages and replies travel on later turns of
 * the event loop, so a test starts something, spins with waitUntil until its effect shows, and
 * then asserts. Where a test must show that nothing arrives, it drains the loop first, since an
 * early check would pass for the wrong reason. Handlers and callbacks write into test locals by
 * reference, so those locals have to outlive the deliveries that touch them. The later tests
 * destroy messengers, replace handlers and cancel streams while messages are still on their way.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "platform/toolkit/event_channel.h"
#include "platform/toolkit/method_channel.h"
#include "tests/support/wait.h"

using namespace platform::toolkit;
using testsupport::run;
using testsupport::waitUntil;

namespace {

// Messages are routed by channel name, so both ends have to use the same string to meet.
constexpr const char* kCore = "com.dravick.kestrune/core";
constexpr const char* kStatus = "com.dravick.kestrune/status";

// Gives queued deliveries ten passes of the event loop, enough for a message that leads to another
// to play out. It waits for no condition, which makes it the tool for asserting that something did
// not happen.
void drain() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// The pair comes first because both channels take a pointer to one of its ends when they are
// constructed. Members are destroyed in reverse, so the channels go before the messengers.
struct Channels : ::testing::Test {
    MessengerPair pair;
    MethodChannel hostCore{&pair.host(), kCore};
    MethodChannel appCore{&pair.app(), kCore};
};

}  // namespace

TEST_F(Channels, MessagesAndRepliesArriveOnLaterTurns) {
    std::vector<std::string> order;
    // Registered on the bare messenger, with no codec between, so the bytes are compared exactly
    // as they travel.
    pair.host().setMessageHandler("echo", [&](const Bytes& message, const BinaryReply& reply) {
        order.push_back("handler");
        reply(message);
        order.push_back("replied");
    });
    std::optional<Bytes> answer;
    pair.app().send("echo", Bytes{1, 2, 3}, [&](const Bytes& reply) {
        order.push_back("reply");
        answer = reply;
    });
    // Recorded after send returns. Finding it ahead of "handler" in the order proves that send
    // does not call the other end's handler directly.
    order.push_back("sent");
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    // "replied" ahead of "reply" shows the same for the way back: the reply callback does not run
    // inside the handler's call to reply.
    EXPECT_EQ(order, (std::vector<std::string>{"sent", "handler", "replied", "reply"}));
    EXPECT_EQ(*answer, (Bytes{1, 2, 3}));

    // The same name on the other end is a different handler: nothing on the app's end answers.
    std::optional<Bytes> none;
    pair.host().send("echo", Bytes{9}, [&](const Bytes& reply) { none = reply; });
    ASSERT_TRUE(waitUntil([&] { return none.has_value(); }));
    // An unhandled message is still answered, with empty bytes, so the sender does not wait
    // forever. Method channels read that empty reply as not implemented.
    EXPECT_TRUE(none->empty());
}

TEST_F(Channels, InvokeGetsValueErrorAndNotImplemented) {
    // Each branch returns after answering, so a call gets one answer and only an unknown method
    // falls through to notImplemented. The startOstrel branch sends the arguments back as error
    // details, which lets the test check them after crossing the codec in both directions.
    hostCore.setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
        if (call.method == "getOstrelStatus") return result.success("STARTED");
        if (call.method == "stopOstrel") return result.error("NO_MANAGER", "Ostrel manager not initialized");
        if (call.method == "startOstrel")
            return result.error("INVALID_ARGS", "Configuration is required", call.arguments);
        result.notImplemented();
    });

    auto value = run(appCore.invoke("getOstrelStatus"));
    ASSERT_TRUE(value.isSuccess()) << value.debugString();
    EXPECT_EQ(value.value(), EncodableValue("STARTED"));

    auto error = run(appCore.invoke("startOstrel", EncodableMap{{"config", 5}}));
    ASSERT_TRUE(error.isError());
    EXPECT_EQ(error.error(),
              (MethodError{"INVALID_ARGS", "Configuration is required", EncodableMap{{"config", 5}}}));

    // The callback form of a call has to deliver the same kind of reply as the awaited form used
    // above.
    std::optional<MethodReply> viaCallback;
    appCore.invokeMethod("stopOstrel", {}, [&](const MethodReply& r) { viaCallback = r; });
    ASSERT_TRUE(waitUntil([&] { return viaCallback.has_value(); }));
    EXPECT_EQ(viaCallback->error(), (MethodError{"NO_MANAGER", "Ostrel manager not initialized", {}}));

    EXPECT_TRUE(
        run(appCore.invoke("selectOutbound", EncodableMap{{"groupTag", "Proxy"}})).isNotImplemented());
    // A channel name with no handler gives the same result as a handler that declines the method.
    // The temporary channel lives to the end of the full expression, so it is still there while
    // run waits.
    EXPECT_TRUE(run(MethodChannel(&pair.app(), "nobody/listens").invoke("x")).isNotImplemented());

    // Held in an optional so the pair can be destroyed while a channel made from it stays alive. A
    // call started after that ends as not implemented, unlike one that was already open when the
    // messenger went, which ends as cancelled.
    std::optional<MessengerPair> gone(std::in_place);
    MethodChannel orphan(&gone->app(), kCore);
    gone.reset();
    EXPECT_TRUE(run(orphan.invoke("getOstrelStatus")).isNotImplemented());
}

TEST_F(Channels, LaterAnswersUnansweredCallsAndThrowingHandlers) {
    // Keeping a copy of the result here keeps the "hold" call open after its handler has returned.
    std::vector<MethodResult> held;
    hostCore.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        if (call.method == "hold") return held.push_back(result);
        if (call.method == "drop") return;  // every copy of the result goes away unanswered
        if (call.method == "twice") {
            // The first answer counts and the second is ignored, so the caller sees 1.
            result.success(1);
            return result.success(2);
        }
        // An exception leaving the handler is turned into an error reply with the code "error" and
        // the exception's text as its message.
        throw std::runtime_error("boom");
    });
    std::optional<MethodReply> later, dropped, twice, thrown;
    appCore.invokeMethod("hold", {}, [&](const MethodReply& r) { later = r; });
    appCore.invokeMethod("drop", {}, [&](const MethodReply& r) { dropped = r; });
    appCore.invokeMethod("twice", {}, [&](const MethodReply& r) { twice = r; });
    appCore.invokeMethod("throw", {}, [&](const MethodReply& r) { thrown = r; });
    // The held call is checked through held.size(), because its reply cannot come before the test
    // answers it. The other three must finish by themselves.
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1 && dropped && twice && thrown; }));
    // Without these extra turns, an early reply to the held call could still be queued and the
    // next check would miss it.
    drain();
    EXPECT_FALSE(later.has_value());
    held.front().success(true);
    ASSERT_TRUE(waitUntil([&] { return later.has_value(); }));
    EXPECT_EQ(later->value(), EncodableValue(true));
    EXPECT_TRUE(dropped->isNotImplemented());
    EXPECT_EQ(twice->value(), EncodableValue(1));
    EXPECT_EQ(thrown->error().code, "error");
    EXPECT_EQ(thrown->error().message, "boom");
}

TEST_F(Channels, ACallNeverAnsweredEndsWithATimeoutErrorAndALateAnswerIsDropped) {
    // Time moves only when the test advances it, so limits of 30 and 60 seconds are tested without
    // waiting. It is set up before the calls whose limits it has to drive.
    testsupport::VirtualTime time;
    std::vector<MethodResult> held;
    // Storing the results keeps both calls unanswered but open. Letting them go would end the
    // calls as not implemented before any limit was reached.
    hostCore.setMethodCallHandler(
        [&](const MethodCall&, MethodResult result) { held.push_back(std::move(result)); });
    // Wrapping the task in Shared sets it going without anybody awaiting it, and lets the test
    // look at it through done() and peek().
    base::Shared<MethodReply> waiting(appCore.invoke("getOstrelStatus"));
    std::optional<MethodReply> longer;
    appCore.invokeMethod(
        "startOstrel", {}, [&](const MethodReply& r) { longer = r; }, base::Millis(60000));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 2; }));

    // Tests the exact edge: one millisecond short of the default limit the call is still open, and
    // the next millisecond ends it.
    time.advance(kDefaultCallLimit - base::Millis(1));
    drain();
    EXPECT_FALSE(waiting.done());
    time.advance(base::Millis(1));
    ASSERT_TRUE(waitUntil([&] { return waiting.done(); }));
    const MethodReply& timedOut = *waiting.peek();
    ASSERT_TRUE(timedOut.isError());
    EXPECT_EQ(timedOut.error().code, kCallTimeoutCode);
    // The message names the method and the limit, so a timeout in a log can be traced to its call.
    EXPECT_NE(timedOut.error().message.find("getOstrelStatus"), std::string::npos);
    EXPECT_NE(timedOut.error().message.find("30 s"), std::string::npos);
    EXPECT_FALSE(longer.has_value());  // its own, longer limit

    // Answers that come in after the limit change nothing; one in time wins over the limit.
    held[0].success("STARTED");
    held[1].success(true);
    ASSERT_TRUE(waitUntil([&] { return longer.has_value(); }));
    EXPECT_EQ(longer->value(), EncodableValue(true));
    // Moves the clock well past the longer limit, counted from the start of the call. The limit of
    // an answered call must not replace its reply with a timeout.
    time.advance(base::Millis(60000));
    drain();
    EXPECT_EQ(longer->value(), EncodableValue(true));
    EXPECT_EQ(waiting.peek()->error().code, kCallTimeoutCode);
}

TEST_F(Channels, ReplacedHandlerReceivesNoCallsInFlight) {
    std::vector<std::string> first, second;
    hostCore.setMethodCallHandler([&](const MethodCall& c, const MethodResult& r) {
        first.push_back(c.method);
        r.success("first");
    });
    // Runs to completion before the handler is replaced, so the first handler is known to have
    // been working.
    auto a = run(appCore.invoke("a"));
    EXPECT_EQ(a.value(), EncodableValue("first"));

    std::vector<MethodReply> replies;
    // No turn of the loop passes between these sends and the replacement below. The handler is
    // chosen when a call is delivered, not when it is sent, so both go to the new one.
    for (const char* m : {"b", "c"})
        appCore.invokeMethod(m, {}, [&](const MethodReply& r) { replies.push_back(r); });
    // Replaced while "b" and "c" are on their way.
    hostCore.setMethodCallHandler([&](const MethodCall& c, const MethodResult& r) {
        second.push_back(c.method);
        r.success("second");
    });
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }));
    EXPECT_EQ(first, std::vector<std::string>{"a"});
    EXPECT_EQ(second, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(replies[1].value(), EncodableValue("second"));

    // An empty function removes the handler, and the channel then behaves as if none had been set.
    hostCore.setMethodCallHandler({});
    EXPECT_TRUE(run(appCore.invoke("d")).isNotImplemented());
}

TEST_F(Channels, MalformedBytesBecomeDecodingErrors) {
    // A raw handler under the channel's name can answer with bytes the method codec would not
    // produce. Here 0 announces success, 7 a text and 200 its length, but a single byte follows,
    // so decoding fails on the caller's side.
    pair.host().setMessageHandler(kCore, [](const Bytes&, const BinaryReply& reply) {
        reply(Bytes{0, 7, 200, 'x'});
    });
    auto reply = run(appCore.invoke("getOstrelStatus"));
    ASSERT_TRUE(reply.isError());
    EXPECT_EQ(reply.error().code, kDecodeErrorCode);

    // A malformed call reaches no handler and is answered with the same error.
    bool called = false;
    // Takes the place of the raw handler above, since both are registered under the same name on
    // the same end.
    hostCore.setMethodCallHandler([&](const MethodCall&, const MethodResult& r) {
        called = true;
        r.success();
    });
    std::optional<Bytes> raw;
    // Sent past the method channel so the bytes go out unchecked: 3 announces a 32-bit integer,
    // but one of its four bytes is there.
    pair.app().send(kCore, Bytes{3, 1}, [&](const Bytes& b) { raw = b; });
    ASSERT_TRUE(waitUntil([&] { return raw.has_value(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(decodeReply(*raw).error().code, kDecodeErrorCode);
}

// At teardown the messenger goes with calls still open: none may leave its task
// suspended, or the task's frame is never freed.
TEST(ChannelTeardown, CallsOpenWhenTheMessengerGoesEndCancelled) {
    // Owned through a pointer so the messengers can be destroyed in the middle of the test while
    // the channels and open calls live on. The Channels fixture would keep its pair until the end.
    auto pair = std::make_unique<MessengerPair>();
    MethodChannel hostCore{&pair->host(), kCore};
    MethodChannel appCore{&pair->app(), kCore};
    std::vector<MethodResult> held;
    hostCore.setMethodCallHandler(
        [&](const MethodCall&, MethodResult result) { held.push_back(std::move(result)); });
    base::Shared<MethodReply> answeredLate(appCore.invoke("startOstrel"));
    base::Shared<MethodReply> droppedLate(appCore.invoke("stopOstrel"));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 2; }));
    // Sent after the wait, with no turn of the loop before the reset, so this call is still queued
    // when the messenger goes. The first two have already reached the handler.
    base::Shared<MethodReply> undelivered(appCore.invoke("getOstrelStatus"));

    pair.reset();
    // Checked without waiting: destroying the pair must itself end a call that was not delivered,
    // because no later turn can deliver it.
    ASSERT_TRUE(undelivered.done());
    EXPECT_EQ(undelivered.peek()->error().code, kCallCancelledCode);
    EXPECT_FALSE(answeredLate.done());  // the host still holds its answer

    // An answer given once the messenger is gone reaches nobody; the task hears the same.
    held[0].success("STARTED");
    // Drops the second result unanswered. With a live messenger that would end the call as not
    // implemented; here it ends as cancelled, like the call answered too late.
    held.clear();
    for (auto* call : {&answeredLate, &droppedLate}) {
        ASSERT_TRUE(call->done());
        EXPECT_EQ(call->peek()->error().code, kCallCancelledCode);
    }
}

namespace {

// The callbacks capture this, so a Recorder has to stay in place and outlive the subscription
// using it. Tests declare the Recorder first, which makes the subscription go first.
struct Recorder {
    std::vector<EncodableValue> events;
    std::vector<MethodError> errors;
    int done = 0;
    EventCallbacks callbacks() {
        return {.onEvent = [this](const EncodableValue& e) { events.push_back(e); },
                .onError = [this](const MethodError& e) { errors.push_back(e); },
                .onDone = [this] { ++done; }};
    }
};

// Builds the event map the tests send and compare: a fixed type of "status" with the text under
// "data".
EncodableValue status(const char* text) { return EncodableMap{{"type", "status"}, {"data", text}}; }

// The sink starts out inactive and is filled by the handler from serve when a listener arrives.
// Tests use it to send from the host at moments of their own choosing.
struct Streams : ::testing::Test {
    MessengerPair pair;
    EventChannel host{&pair.host(), kStatus};
    EventChannel app{&pair.app(), kStatus};
    EventSink sink;
    std::vector<EncodableValue> listenArgs, cancelArgs;

    // Installs a host handler that accepts each listener by returning no error. Keeping a copy of
    // the sink is what allows events after onListen has returned.
    void serve() {
        host.setStreamHandler({
            .onListen = [this](const EncodableValue& args, const EventSink& s) -> std::optional<MethodError> {
                listenArgs.push_back(args);
                sink = s;
                // Sent before onListen returns, that is, before the listener has been accepted.
                // The event still has to reach the app, ahead of any later one.
                s.success(status("STOPPED"));  // the current status at once
                return std::nullopt;
            },
            .onCancel = [this](const EncodableValue& args) -> std::optional<MethodError> {
                cancelArgs.push_back(args);
                return std::nullopt;
            },
        });
    }
};

}  // namespace

TEST_F(Streams, EventsInOrderUntilCancel) {
    serve();
    Recorder rec;
    auto sub = app.listen("args", rec.callbacks());
    ASSERT_TRUE(waitUntil([&] { return rec.events.size() == 1; }));
    EXPECT_EQ(listenArgs, std::vector<EncodableValue>{"args"});
    for (const char* s : {"STARTING", "STARTED"}) sink.success(status(s));
    // An error event does not end the stream; the status sent after it is expected to arrive too.
    sink.error("BROKEN", "status lost", 3);
    sink.success(status("STOPPING"));
    ASSERT_TRUE(waitUntil([&] { return rec.events.size() == 4; }));
    EXPECT_EQ(rec.events, (std::vector<EncodableValue>{status("STOPPED"), status("STARTING"),
                                                       status("STARTED"), status("STOPPING")}));
    EXPECT_EQ(rec.errors, (std::vector<MethodError>{{"BROKEN", "status lost", 3}}));

    sink.success(status("STOPPED"));  // on its way while the app cancels
    // The app's side goes inactive at once and drops the event already on its way. The host hears
    // of the cancel on a later turn, hence the wait before its sink is checked.
    sub.cancel();
    EXPECT_FALSE(sub.active());
    ASSERT_TRUE(waitUntil([&] { return cancelArgs.size() == 1; }));
    EXPECT_FALSE(sink.active());
    sink.success(status("STARTED"));
    drain();
    EXPECT_EQ(rec.events.size(), 4u);
    // onDone reports an end declared by the host. A listener that cancels by itself is not told.
    EXPECT_EQ(rec.done, 0);
}

TEST_F(Streams, EndOfStreamRefusalAndNoHandler) {
    serve();
    Recorder rec;
    auto sub = app.listen({}, rec.callbacks());
    // The default sink is inactive, so this becomes true once onListen has stored a real one.
    ASSERT_TRUE(waitUntil([&] { return sink.active(); }));
    sink.endOfStream();
    sink.success(status("STARTED"));  // after the end: dropped
    ASSERT_TRUE(waitUntil([&] { return rec.done == 1; }));
    drain();
    EXPECT_FALSE(sub.active());
    // The one event is the "STOPPED" sent from onListen.
    EXPECT_EQ(rec.events.size(), 1u);

    host.setStreamHandler(
        {.onListen = [](const EncodableValue&, const EventSink&) -> std::optional<MethodError> {
            // Returning an error refuses the listener, who receives it through onError.
            return MethodError{"DENIED", "no listeners", {}};
        }});
    Recorder refused;
    auto sub2 = app.listen({}, refused.callbacks());
    ASSERT_TRUE(waitUntil([&] { return !refused.errors.empty(); }));
    EXPECT_EQ(refused.errors[0], (MethodError{"DENIED", "no listeners", {}}));

    // With no handler, listening reports not_implemented through onError instead of leaving the
    // listener in silence.
    host.clearStreamHandler();
    Recorder nobody;
    auto sub3 = app.listen({}, nobody.callbacks());
    ASSERT_TRUE(waitUntil([&] { return !nobody.errors.empty(); }));
    EXPECT_EQ(nobody.errors[0].code, "not_implemented");
}

TEST_F(Streams, ListenAgainCancelsTheRunningStreamFirst) {
    serve();
    Recorder first;
    auto sub = app.listen(1, first.callbacks());
    ASSERT_TRUE(waitUntil([&] { return first.events.size() == 1; }));
    // Copied now because the second onListen overwrites sink, and the test must still be able to
    // ask about the first stream.
    EventSink old = sink;
    Recorder second;
    auto sub2 = app.listen(2, second.callbacks());  // takes the app's end of the channel over
    ASSERT_TRUE(waitUntil([&] { return second.events.size() == 1; }));
    // The host gets one cancel for the first stream, so its handler does not have two streams open
    // on the same channel.
    EXPECT_EQ(cancelArgs.size(), 1u);
    EXPECT_FALSE(old.active());
    EXPECT_TRUE(sink.active());
    // The assignment lets go of the first subscription. Its stream has been cancelled already, so
    // a second cancel here would hit the stream that took its place.
    sub = EventSubscription();  // dropping the first must not end the second
    drain();
    EXPECT_EQ(cancelArgs.size(), 1u);
    EXPECT_TRUE(sink.active());
    sink.success(status("STARTED"));
    ASSERT_TRUE(waitUntil([&] { return second.events.size() == 2; }));
    EXPECT_EQ(first.events.size(), 1u);
}

TEST_F(Streams, HandlerReplacedMidStreamHearsNothingMore) {
    serve();
    Recorder rec;
    auto sub = app.listen({}, rec.callbacks());
    ASSERT_TRUE(waitUntil([&] { return rec.events.size() == 1; }));
    // Keeps the old handler's sink at hand to show that replacing the handler closes it.
    EventSink old = sink;

    int newListens = 0, newCancels = 0;
    EventSink fresh;
    host.setStreamHandler({
        .onListen = [&](const EncodableValue&, EventSink s) -> std::optional<MethodError> {
            ++newListens;
            fresh = std::move(s);
            return std::nullopt;
        },
        .onCancel = [&](const EncodableValue&) -> std::optional<MethodError> {
            ++newCancels;
            return std::nullopt;
        },
    });
    // Holds immediately, without a turn of the loop: replacing the handler ends its stream there
    // and then.
    EXPECT_FALSE(old.active());
    old.success(status("STARTED"));  // the old handler's stream is over
    sub.cancel();                    // the cancel of the old stream reaches neither handler
    drain();
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(cancelArgs.size(), 0u);
    EXPECT_EQ(newCancels, 0);

    Recorder again;
    auto sub2 = app.listen({}, again.callbacks());
    ASSERT_TRUE(waitUntil([&] { return fresh.active(); }));
    EXPECT_EQ(newListens, 1);
    // Still 1 from the first listen, so the replaced handler was not asked about the new listener.
    EXPECT_EQ(listenArgs.size(), 1u);
    fresh.success(status("STARTED"));
    ASSERT_TRUE(waitUntil([&] { return again.events.size() == 1; }));
}
