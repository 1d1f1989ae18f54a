#pragma once
// Named binary channels between App and the host, both in this process and on
// its one event loop. A MessengerPair has two ends: what one end sends reaches
// the handler registered under that name on the other end. Each end holds one
// handler per name; the handler is looked up when the message is delivered, so
// a replaced handler receives nothing after its replacement.
//
// Nothing is ever delivered synchronously: a message reaches its handler on a
// later turn of the event loop, and so does its reply, so neither side is
// re-entered from inside its own call. A message without a handler, or whose
// handler lets its reply go unanswered, gets the empty reply.
//
// Single-threaded: use both ends on the thread that owns the pair.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/toolkit/encodable_value.h"

namespace platform::toolkit {

class MessengerPair;

// The reply side of one delivered message: copyable, answered at most once
// (later answers are ignored). When the last copy goes away unanswered the
// sender gets the empty reply, so no caller waits for ever.
class BinaryReply {
public:
    using Callback = std::function<void(const Bytes& reply)>;

    BinaryReply() = default;
    void operator()(Bytes reply) const;
    bool answered() const;

private:
    friend class MessengerPair;
    struct State;
    BinaryReply(QObject* context, Callback callback);
    std::shared_ptr<State> state_;
};

using BinaryMessageHandler = std::function<void(const Bytes& message, BinaryReply reply)>;
using HandlerId = std::uint64_t;

class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // Sends to the other end's handler for `channel`; `onReply` (optional) runs later with the reply.
    void send(const std::string& channel, Bytes message, BinaryReply::Callback onReply = {});
    // Installs (replacing any) or, with an empty handler, removes the handler for `channel`.
    HandlerId setMessageHandler(const std::string& channel, BinaryMessageHandler handler);
    // Removes the handler for `channel` only when `id` is still the one installed.
    void removeMessageHandler(const std::string& channel, HandlerId id);
    // The id of the handler installed for `channel`, 0 when none.
    HandlerId handlerId(const std::string& channel) const;

private:
    friend class MessengerPair;
    struct Entry {
        HandlerId id = 0;
        BinaryMessageHandler handler;
    };
    explicit BinaryMessenger(MessengerPair* pair);

    MessengerPair* pair_;
    BinaryMessenger* peer_ = nullptr;
    std::map<std::string, Entry> handlers_;
};

class MessengerPair : public QObject {
    Q_OBJECT
public:
    explicit MessengerPair(QObject* parent = nullptr);
    ~MessengerPair() override;

    BinaryMessenger& host() { return *host_; }
    BinaryMessenger& app() { return *app_; }

private:
    friend class BinaryMessenger;
    void deliver(BinaryMessenger* to, std::string channel, Bytes message, BinaryReply::Callback onReply);
    void dispatch(BinaryMessenger* to, const std::string& channel, const Bytes& message,
                  BinaryReply::Callback onReply);

    BinaryMessenger* host_;
    BinaryMessenger* app_;
    HandlerId nextId_ = 1;
};

}  // namespace platform::toolkit
