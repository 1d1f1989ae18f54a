/*
 * Carries a message from one end to the other in queued steps: send() has the pair post a delivery
 * to itself, dispatch() looks the handler up and calls it, and the answer is posted back the same
 * way. Each dispatched message gets a reply object whose shared state answers with empty bytes
 * when its last copy goes, which covers a missing handler and a silent one alike. The pair owns
 * both ends and numbers their handlers from one counter.
 */
#include "platform/toolkit/binary_messenger.h"

#include <QMetaObject>
#include <exception>

#include "base/log.h"

namespace platform::toolkit {

namespace {

constexpr const char* kTag = "Messenger";

// Runs `work` on a later turn of the event loop, unless `context` is gone by then.
template <typename Work>
void later(QObject* context, Work work) {
    // Qt discards the queued call when `context` is destroyed first. Exceptions stop inside the
    // lambda because they must not pass through Qt's event loop.
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work)]() mutable {
            try {
                work();
            } catch (const std::exception& e) {
                base::logError(kTag, std::string("handler raised: ") + e.what());
            } catch (...) {
                base::logError(kTag, "handler raised an unknown error");
            }
        },
        Qt::QueuedConnection);
}

}  // namespace

struct BinaryReply::State {
    QPointer<QObject> context;
    Callback callback;
    bool answered = false;

    void answer(Bytes reply) {
        if (answered) return;
        // Set before posting, so a second answer, or the destructor's, finds it true and posts
        // nothing.
        answered = true;
        if (!callback || !context) return;
        later(context.data(), [cb = std::move(callback), reply = std::move(reply)] { cb(reply); });
    }
    ~State() { answer({}); }
};

BinaryReply::BinaryReply(QObject* context, Callback callback) : state_(std::make_shared<State>()) {
    state_->context = context;
    state_->callback = std::move(callback);
}

void BinaryReply::operator()(Bytes reply) const {
    if (state_) state_->answer(std::move(reply));
}

// A default-constructed reply has no state and counts as answered.
bool BinaryReply::answered() const { return !state_ || state_->answered; }

BinaryMessenger::BinaryMessenger(MessengerPair* pair) : QObject(pair), pair_(pair) {}

void BinaryMessenger::send(const std::string& channel, Bytes message, BinaryReply::Callback onReply) {
    pair_->deliver(peer_, channel, std::move(message), std::move(onReply));
}

HandlerId BinaryMessenger::setMessageHandler(const std::string& channel, BinaryMessageHandler handler) {
    if (!handler) {
        handlers_.erase(channel);
        return 0;
    }
    HandlerId id = pair_->nextId_++;
    handlers_[channel] = Entry{id, std::move(handler)};
    return id;
}

void BinaryMessenger::removeMessageHandler(const std::string& channel, HandlerId id) {
    auto it = handlers_.find(channel);
    // Guards a late removal: if handler 1 was replaced by handler 2, removing with id 1 leaves 2
    // in place.
    if (it != handlers_.end() && it->second.id == id) handlers_.erase(it);
}

HandlerId BinaryMessenger::handlerId(const std::string& channel) const {
    auto it = handlers_.find(channel);
    return it == handlers_.end() ? 0 : it->second.id;
}

MessengerPair::MessengerPair(QObject* parent)
    : QObject(parent), host_(new BinaryMessenger(this)), app_(new BinaryMessenger(this)) {
    host_->peer_ = app_;
    app_->peer_ = host_;
}

MessengerPair::~MessengerPair() {
    // Handlers may hold unanswered replies whose release posts to this object;
    // drop them while both ends still exist.
    host_->handlers_.clear();
    app_->handlers_.clear();
}

void MessengerPair::deliver(BinaryMessenger* to, std::string channel, Bytes message,
                            BinaryReply::Callback onReply) {
    // The pair owns `to`, so posting to the pair drops the delivery when both are destroyed.
    later(this,
          [this, to, channel = std::move(channel), message = std::move(message),
           onReply = std::move(onReply)]() mutable { dispatch(to, channel, message, std::move(onReply)); });
}

void MessengerPair::dispatch(BinaryMessenger* to, const std::string& channel, const Bytes& message,
                             BinaryReply::Callback onReply) {
    // Built before the lookup so that the early return, or a handler that throws without keeping a
    // copy, destroys the last copy and so sends the empty reply.
    BinaryReply reply(this, std::move(onReply));
    auto it = to->handlers_.find(channel);
    if (it == to->handlers_.end()) return;  // `reply` goes unanswered: the empty reply
    // A copy, so that the handler may replace itself while it runs.
    auto handler = it->second.handler;
    handler(message, reply);
}

}  // namespace platform::toolkit
