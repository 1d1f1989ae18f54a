#include "platform/toolkit/method_channel.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace platform::toolkit {

void MethodResult::success(EncodableValue value) const { reply(MethodReply::success(std::move(value))); }

void MethodResult::error(std::string code, std::string message, EncodableValue details) const {
    reply(MethodReply::failure(std::move(code), std::move(message), std::move(details)));
}

void MethodResult::notImplemented() const { reply(MethodReply::notImplemented()); }

void MethodResult::reply(const MethodReply& reply) const { reply_(encodeReply(reply)); }

MethodChannel::MethodChannel(BinaryMessenger* messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

namespace {

// The answer or the time limit, whichever comes first; the other is dropped.
struct Awaited {
    MethodReplyCallback onReply;
    base::TimerHandle limit;

    void answer(const MethodReply& reply) {
        limit.cancel();
        if (auto callback = std::exchange(onReply, {})) callback(reply);
    }
};

std::string seconds(base::Millis limit) {
    const auto ms = limit.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

void MethodChannel::invokeMethod(const std::string& method, EncodableValue arguments,
                                 MethodReplyCallback onReply, base::Millis limit) const {
    if (!messenger_) return;
    BinaryReply::Callback decode;
    if (onReply) {
        auto awaited = std::make_shared<Awaited>();
        awaited->onReply = std::move(onReply);
        std::string what = name_ + " " + method;
        // The reply callback owns the state; the timer only looks in, so no cycle
        // keeps a timer alive until the process ends.
        std::weak_ptr<Awaited> watched = awaited;
        awaited->limit = base::Timers::instance().singleShot(limit, nullptr, [watched, what, limit] {
            if (auto state = watched.lock())
                state->answer(MethodReply::failure(kCallTimeoutCode,
                                                   "No answer to " + what + " within " + seconds(limit)));
        });
        decode = [awaited](const Bytes& bytes) { awaited->answer(decodeReply(bytes)); };
    }
    messenger_->send(name_, encodeMethodCall(MethodCall{method, std::move(arguments)}), std::move(decode));
}

namespace {

struct Pending {
    std::optional<MethodReply> reply;
    std::coroutine_handle<> waiter;

    void settle(MethodReply answer) {
        if (reply) return;
        reply = std::move(answer);
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
};

// Owned by the reply callback alone. The messenger drops that callback unanswered
// when it goes away first; the waiting task is then told instead of being left
// suspended for ever.
struct ReplyWatch {
    explicit ReplyWatch(std::shared_ptr<Pending> p) : pending(std::move(p)) {}
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;
    std::shared_ptr<Pending> pending;
    ~ReplyWatch() { pending->settle(MethodReply::failure(kCallCancelledCode, "The channel went away")); }
};

// Holds a plain pointer: g++ 12 can destroy a temporary awaiter with a
// non-trivial destructor twice; the coroutine's parameter keeps Pending alive.
struct ReplyAwaiter {
    Pending* pending;
    bool await_ready() const noexcept { return pending->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> h) { pending->waiter = h; }
    MethodReply await_resume() const { return std::move(*pending->reply); }
};

QCoro::Task<MethodReply> awaitReply(std::shared_ptr<Pending> pending) {
    ReplyAwaiter replied{pending.get()};
    MethodReply reply = co_await replied;
    co_return reply;
}

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<MethodReply> MethodChannel::invoke(std::string method, EncodableValue arguments,
                                               base::Millis limit) const {
    auto pending = std::make_shared<Pending>();
    // With the messenger gone nobody can answer; a task must not wait for ever.
    if (!messenger_) pending->reply = MethodReply::notImplemented();
    auto watch = std::make_shared<ReplyWatch>(pending);
    invokeMethod(
        method, std::move(arguments), [watch](const MethodReply& reply) { watch->pending->settle(reply); },
        limit);
    return awaitReply(pending);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!messenger_) return;
    if (!handler) {
        messenger_->setMessageHandler(name_, {});
        return;
    }
    messenger_->setMessageHandler(
        name_, [handler = std::move(handler)](const Bytes& message, BinaryReply reply) {
            MethodResult result(std::move(reply));
            auto call = decodeMethodCall(message);
            if (!call) return result.error(kDecodeErrorCode, "malformed method call: " + call.error());
            try {
                handler(*call, result);
            } catch (const std::exception& e) {
                result.error("error", e.what());
            } catch (...) {
                result.error("error", "unknown error");
            }
        });
}

}  // namespace platform::toolkit
