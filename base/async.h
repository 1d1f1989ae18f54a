#pragma once
// Gaps of QCoro filled for the whole code base: Shared<T> (one piece of work,
// many awaiters), withTimeout (await at most a duration, the work goes on) and
// spawn (fire and forget without losing an error).
#include "base/log.h"
#include "base/timers.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace base {

namespace detail {
template <typename T>
struct Slot {
    std::optional<T> value;
    void set(T v) { value.emplace(std::move(v)); }
};
template <>
struct Slot<void> {
    bool value = false;
};

std::string describeException(std::exception_ptr error);
}  // namespace detail

// One piece of work, started at construction, awaited by any number of callers;
// awaiting after it finished answers at once. An error is rethrown to every awaiter.
template <typename T>
class Shared {
public:
    Shared() = default;
    explicit Shared(QCoro::Task<T> task) : state_(std::make_shared<State>()) { run(state_, std::move(task)); }

    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    bool failed() const { return state_ && state_->error; }
    // The result once done without error (T != void).
    template <typename U = T>
    const std::enable_if_t<!std::is_void_v<U>, U>* peek() const {
        return done() && !failed() ? &*state_->slot.value : nullptr;
    }

    struct Awaiter {
        std::shared_ptr<typename Shared::State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        T await_resume() const {
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->slot.value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

    // Rethrows the work's error, if it failed (for synchronous readers of a done Shared).
    void rethrowIfFailed() const {
        if (failed()) std::rethrow_exception(state_->error);
    }

    // A task that awaits the result (for APIs that take a Task).
    QCoro::Task<T> get() const {
        auto state = state_;
        Awaiter awaiter{state};  // named: g++ 12 destroys a temporary awaiter twice
        co_return co_await awaiter;
    }

private:
    struct State {
        bool done = false;
        std::exception_ptr error;
        detail::Slot<T> slot;
        std::vector<std::coroutine_handle<>> waiters;
    };

    static QCoro::Task<void> run(std::shared_ptr<State> state, QCoro::Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->slot.value = true;
            } else {
                state->slot.set(co_await std::move(task));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        auto waiters = std::move(state->waiters);
        for (auto h : waiters) h.resume();
    }

    std::shared_ptr<State> state_;
};

// Outcome of an await with a limit: the value, or timedOut with the work still
// running in `work` (its later result or error stays observable there).
template <typename T>
struct TimedResult {
    bool timedOut = false;
    std::optional<T> value;  // set when !timedOut
    Shared<T> work;
};
template <>
struct TimedResult<void> {
    bool timedOut = false;
    Shared<void> work;
};

namespace detail {
struct Race {
    bool settled = false;
    std::coroutine_handle<> waiter;
    TimerHandle timer;
};
}  // namespace detail

// Awaits `work` at most `limit`. Errors of the work are rethrown when they come in time.
template <typename T>
QCoro::Task<TimedResult<T>> withTimeout(Shared<T> work, Millis limit) {
    if (!work.done()) {
        auto race = std::make_shared<detail::Race>();
        struct Wait {
            std::shared_ptr<detail::Race> race;
            Shared<T> work;
            Millis limit;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) {
                race->waiter = h;
                auto r = race;
                race->timer = Timers::instance().singleShot(limit, nullptr, [r] {
                    if (r->settled) return;
                    r->settled = true;
                    r->waiter.resume();
                });
                watch(race, work);
            }
            void await_resume() const noexcept {}
            static QCoro::Task<void> watch(std::shared_ptr<detail::Race> r, Shared<T> w) {
                try {
                    co_await w;
                } catch (...) {
                }
                if (r->settled) co_return;
                r->settled = true;
                r->timer.cancel();
                r->waiter.resume();
            }
        };
        Wait wait{race, work, limit};  // named: g++ 12 destroys a temporary awaiter twice
        co_await wait;
        if (!work.done()) {
            TimedResult<T> out;
            out.timedOut = true;
            out.work = work;
            co_return out;
        }
    }
    TimedResult<T> out;
    out.work = work;
    if constexpr (std::is_void_v<T>) {
        co_await work;
    } else {
        out.value = co_await work;
    }
    co_return out;
}

template <typename T>
QCoro::Task<TimedResult<T>> withTimeout(QCoro::Task<T> task, Millis limit) {
    return withTimeout(Shared<T>(std::move(task)), limit);
}

// Starts a task without awaiting it. An error it raises is logged under `tag`
// with its text, never dropped.
void spawn(QCoro::Task<void> task, std::string tag = "async");

template <typename T>
void spawn(QCoro::Task<T> task, std::string tag = "async") {
    spawn([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)), std::move(tag));
}

}  // namespace base
