#pragma once
// Completion of work that ends in a callback (a reply on a link, a process
// finishing) as something a coroutine awaits. The awaiter always resumes on a
// later turn of the Qt event loop, never inside resolve(), so the code that
// resolves is never re-entered by the coroutine it wakes.
#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace platform::netext {

inline void resumeLater(std::coroutine_handle<> h) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
}

template <typename T>
class Promise {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    // Only the first value counts.
    void resolve(T value) const {
        if (state_->value) return;
        state_->value.emplace(std::move(value));
        if (auto h = std::exchange(state_->waiter, {})) resumeLater(h);
    }
    bool resolved() const { return state_->value.has_value(); }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
        T await_resume() { return std::move(*state->value); }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// co_await nextTurn(): continue on a later turn of the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { resumeLater(h); }
    void await_resume() const noexcept {}
};
inline NextTurn nextTurn() { return {}; }

}  // namespace platform::netext
