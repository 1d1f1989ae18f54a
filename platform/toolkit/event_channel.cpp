/*
 * Runs an event stream over one named channel, from both ends. The sending end installs a message
 * handler that answers "listen" and "cancel" and hands the stream handler a sink; the receiving
 * end installs its own handler for the same name and passes each incoming message to the
 * callbacks. Both ends keep their stream in a shared state holding the id of the handler it
 * belongs to, and compare that id with the messenger's current one to learn whether another
 * handler has taken the channel over.
 */
#include "platform/toolkit/event_channel.h"

#include "platform/toolkit/method_channel.h"

namespace platform::toolkit {

// Shared by all copies of a sink, so clearing open once silences the copies a stream handler has
// kept.
struct EventSink::State {
    QPointer<BinaryMessenger> messenger;
    std::string channel;
    HandlerId handler = 0;  // the stream handler that opened this stream
    bool open = true;
};

void EventSink::send(Bytes message) const {
    if (!active()) return;
    state_->messenger->send(state_->channel, std::move(message));
}

// The id comparison ends a stream without telling its sink: once another handler holds the
// channel, the ids differ and send drops the event.
bool EventSink::active() const {
    return state_ && state_->open && state_->messenger &&
           state_->messenger->handlerId(state_->channel) == state_->handler;
}

void EventSink::success(EncodableValue event) const {
    send(encodeReply(MethodReply::success(std::move(event))));
}

void EventSink::error(std::string code, std::string message, EncodableValue details) const {
    send(encodeReply(MethodReply::failure(std::move(code), std::move(message), std::move(details))));
}

void EventSink::endOfStream() const {
    if (!active()) return;
    // Must go out before open is cleared, since send checks active(). An encoded event has at
    // least its envelope byte, so an empty message can only mean the end.
    send({});
    state_->open = false;
}

struct EventSubscription::State {
    QPointer<BinaryMessenger> messenger;
    std::string channel;
    HandlerId handler = 0;
    EventCallbacks callbacks;
    bool active = true;

    void stop() {
        active = false;
        if (messenger) messenger->removeMessageHandler(channel, handler);
    }
};

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // Ends the stream held so far; without the self check, assigning a subscription to itself
        // would cancel it.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void EventSubscription::cancel() {
    if (!active()) return;
    // Taking the state out first makes this object inactive at once, so a nested cancel() returns
    // early.
    auto state = std::move(state_);
    // A later listen on this channel took the stream over: its stream is not ours to cancel.
    bool owner = state->messenger && state->messenger->handlerId(state->channel) == state->handler;
    // Comes after the owner check, because it removes the handler whose id that check compares.
    state->stop();
    if (owner) MethodChannel(state->messenger, state->channel).invokeMethod("cancel");
}

bool EventSubscription::active() const { return state_ && state_->active; }

EventChannel::EventChannel(BinaryMessenger* messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

namespace {

// Sending side of one installed stream handler.
struct Stream {
    StreamHandler handler;
    EventSink sink;  // the running stream, if any
    bool listening() const { return sink.active(); }
};

MethodReply outcome(const std::optional<MethodError>& error) {
    return error ? MethodReply::failure(*error) : MethodReply::success();
}

}  // namespace

void EventChannel::setStreamHandler(StreamHandler handler) const {
    if (!messenger_) return;
    auto stream = std::make_shared<Stream>();
    stream->handler = std::move(handler);
    QPointer<BinaryMessenger> messenger = messenger_;
    std::string name = name_;
    // The id is known only after the lambda has been built, so the lambda shares this cell and
    // reads it when "listen" arrives.
    auto id = std::make_shared<HandlerId>(0);
    *id = messenger_->setMessageHandler(
        name_, [stream, messenger, name, id](const Bytes& message, BinaryReply reply) {
            MethodResult result(std::move(reply));
            auto call = decodeMethodCall(message);
            if (!call) return result.error(kDecodeErrorCode, "malformed method call: " + call.error());
            // Closes the sink before onCancel runs, so nothing sent from onCancel reaches the
            // ended stream. Returns false when no stream runs, for example after endOfStream().
            auto endRunning = [&stream] {
                if (!stream->listening()) return false;
                stream->sink.state_->open = false;
                return true;
            };
            if (call->method == "listen") {
                // The replaced stream gets a null argument, and an error from its onCancel is
                // ignored.
                if (endRunning() && stream->handler.onCancel) stream->handler.onCancel(EncodableValue());
                auto state = std::make_shared<EventSink::State>();
                state->messenger = messenger;
                state->channel = name;
                state->handler = *id;
                // The sink is live before onListen runs, so events sent from inside it are handed
                // to the messenger ahead of the reply to "listen".
                stream->sink = EventSink(state);
                std::optional<MethodError> refused;
                if (stream->handler.onListen)
                    refused = stream->handler.onListen(call->arguments, stream->sink);
                if (refused) state->open = false;
                return result.reply(outcome(refused));
            }
            if (call->method == "cancel") {
                if (!endRunning()) return result.error("error", "No active stream to cancel");
                std::optional<MethodError> failed;
                if (stream->handler.onCancel) failed = stream->handler.onCancel(call->arguments);
                return result.reply(outcome(failed));
            }
            result.notImplemented();
        });
}

void EventChannel::clearStreamHandler() const {
    // Does not call onCancel, even while a stream runs.
    if (messenger_) messenger_->setMessageHandler(name_, {});
}

EventSubscription EventChannel::listen(EncodableValue arguments, EventCallbacks callbacks) const {
    auto state = std::make_shared<EventSubscription::State>();
    state->messenger = messenger_;
    state->channel = name_;
    state->callbacks = std::move(callbacks);
    if (!messenger_) {
        state->active = false;
        return EventSubscription(state);
    }
    // The subscription alone owns the state; a strong reference in the messenger's handler would
    // keep the callbacks alive after it is dropped.
    std::weak_ptr<EventSubscription::State> weak = state;
    // Installed before "listen" is sent, so events the sender emits while handling that call find
    // a receiver.
    state->handler = messenger_->setMessageHandler(name_, [weak](const Bytes& message, const BinaryReply&) {
        auto s = weak.lock();
        if (!s || !s->active) return;
        // Tested before decoding, because decodeReply reads an empty message as not implemented.
        // stop() runs ahead of onDone, which therefore sees an inactive subscription, and no
        // "cancel" is sent later.
        if (message.empty()) {
            s->stop();
            if (s->callbacks.onDone) s->callbacks.onDone();
            return;
        }
        auto event = decodeReply(message);
        if (event.isSuccess()) {
            if (s->callbacks.onEvent) s->callbacks.onEvent(event.value());
        } else if (s->callbacks.onError) {
            s->callbacks.onError(event.error());
        }
    });
    // Success needs no action, since events arrive through the handler above. A refusal or a call
    // that timed out reaches onError as it is.
    MethodChannel(messenger_, name_)
        .invokeMethod("listen", std::move(arguments), [weak](const MethodReply& reply) {
            auto s = weak.lock();
            if (!s || !s->active || reply.isSuccess() || !s->callbacks.onError) return;
            if (reply.isError()) return s->callbacks.onError(reply.error());
            s->callbacks.onError(MethodError{"not_implemented", "No stream handler for " + s->channel, {}});
        });
    return EventSubscription(state);
}

}  // namespace platform::toolkit
