#pragma once
// A stream of events over a named channel with the standard method codec.
//
// Protocol: the receiving side installs a handler for the channel name on its
// end and calls "listen" (arguments passed on); the sending side then sends each
// event as a success envelope, each error as an error envelope and the end of
// the stream as an empty message; "cancel" stops it. A second "listen" while a
// stream runs cancels the running one first.
//
// Sending side:
//   EventChannel status(&engine.messenger(), "com.dravick.kestrune/status");
//   status.setStreamHandler({.onListen = [](const EncodableValue&, EventSink sink) {
//       sink.success(EncodableMap{{"type", "status"}, {"data", "STOPPED"}});
//       return std::optional<MethodError>();
//   }});
//
// Receiving side:
//   EventSubscription s = channel.listen({}, {.onEvent = ..., .onError = ...});
//   s.cancel();   // or drop it
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/binary_messenger.h"
#include "platform/toolkit/standard_codec.h"

namespace platform::toolkit {

// Where the sending side puts its events. Copyable; once its stream ended
// (cancelled, listened again, or the handler replaced) it drops what it is given.
class EventSink {
public:
    EventSink() = default;
    void success(EncodableValue event) const;
    void error(std::string code, std::string message, EncodableValue details = {}) const;
    void endOfStream() const;
    bool active() const;

private:
    friend class EventChannel;
    struct State;
    explicit EventSink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void send(Bytes message) const;
    std::shared_ptr<State> state_;
};

struct StreamHandler {
    // Starts the stream; an error refuses the listener.
    std::function<std::optional<MethodError>(const EncodableValue& arguments, EventSink sink)> onListen = {};
    std::function<std::optional<MethodError>(const EncodableValue& arguments)> onCancel = {};
};

struct EventCallbacks {
    std::function<void(const EncodableValue& event)> onEvent = {};
    // Error events, undecodable events, a refused "listen" and one that nobody
    // serves (code "not_implemented").
    std::function<void(const MethodError& error)> onError = {};
    std::function<void()> onDone = {};
};

// A running subscription on the receiving side. Move-only; cancels when dropped.
// After cancel() no callback runs, even for events already on their way.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventSubscription&&) noexcept = default;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    ~EventSubscription() { cancel(); }

    void cancel();
    // True until cancelled or the stream ended.
    bool active() const;

private:
    friend class EventChannel;
    struct State;
    explicit EventSubscription(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class EventChannel {
public:
    EventChannel(BinaryMessenger* messenger, std::string name);

    const std::string& name() const { return name_; }

    // Sending side: installs (replacing any) the stream handler. A stream that an
    // earlier handler started ends for it: its sink goes quiet, and it hears of
    // no further call.
    void setStreamHandler(StreamHandler handler) const;
    // Removes the stream handler.
    void clearStreamHandler() const;

    // Receiving side: subscribes with `arguments`.
    [[nodiscard]] EventSubscription listen(EncodableValue arguments, EventCallbacks callbacks) const;

private:
    QPointer<BinaryMessenger> messenger_;
    std::string name_;
};

}  // namespace platform::toolkit
