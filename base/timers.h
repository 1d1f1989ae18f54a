#pragma once
// Every delay, periodic timer and clock reading goes through Timers, so that a
// test can run hours of back-offs, debounces and watchdogs in virtual time.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QObject;

namespace base {

using Millis = std::chrono::milliseconds;

class Timers;

// Owns one scheduled timer; destroying or resetting it cancels the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    ~TimerHandle() { cancel(); }
    TimerHandle(TimerHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;

    void cancel();
    bool active() const;
    explicit operator bool() const { return active(); }

private:
    friend class Timers;
    explicit TimerHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

class Timers {
public:
    using Callback = std::function<void()>;
    virtual ~Timers() = default;

    // The process-wide timers (real unless a test installed virtual ones).
    static Timers& instance();

    // Milliseconds of a clock that never goes back.
    virtual std::int64_t monotonicMs() const = 0;
    // Milliseconds since the Unix epoch (wall clock; can jump).
    virtual std::int64_t wallMs() const = 0;

    // The callback runs on the event loop after the delay, unless the handle is
    // dropped first or `context` (when given) was destroyed.
    [[nodiscard]] TimerHandle singleShot(Millis delay, QObject* context, Callback callback);
    [[nodiscard]] TimerHandle periodic(Millis interval, QObject* context, Callback callback);

    // co_await base::Timers::instance().sleep(500ms)
    QCoro::Task<void> sleep(Millis delay);

    bool isActive(std::uint64_t id) const;
    void cancel(std::uint64_t id);

protected:
    struct Entry {
        Millis interval{0};
        bool repeat = false;
        bool hasContext = false;
        QPointer<QObject> context;
        Callback callback;
    };
    virtual void schedule(std::uint64_t id, Millis delay) = 0;
    virtual void unschedule(std::uint64_t id) = 0;
    // Runs entry `id`; returns false when it is gone (cancelled, context destroyed, one-shot).
    bool fire(std::uint64_t id);

    std::map<std::uint64_t, Entry> entries_;
    // Ids are unique across instances, so a handle from replaced timers never cancels a new one.
    static inline std::uint64_t nextId_ = 1;

private:
    TimerHandle start(Millis delay, bool repeat, QObject* context, Callback callback);
};

// Installs timers for the process (tests); returns the previous ones. Passing
// nullptr restores the real timers.
void installTimers(std::unique_ptr<Timers> timers);

// Trivially destructible: g++ 12 can destroy a co_await's temporary awaiter
// twice, so awaiters never own anything; the sleeping frame owns the timer.
struct SleepAwaiter {
    Timers* timers;
    Millis delay;
    TimerHandle* handle;
    bool await_ready() const noexcept { return delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> h) {
        *handle = timers->singleShot(delay, nullptr, [h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

inline QCoro::Task<void> Timers::sleep(Millis delay) {
    TimerHandle handle;
    SleepAwaiter sleeper{this, delay, &handle};
    co_await sleeper;
}

// A sleep on the process-wide timers.
inline QCoro::Task<void> sleepFor(Millis delay) { co_await Timers::instance().sleep(delay); }

// Virtual time for tests: nothing fires until advance() is called; due timers
// then fire in order of their due time (ties in order of scheduling).
class VirtualTimers : public Timers {
public:
    explicit VirtualTimers(std::int64_t wallStartMs = 1'767'225'600'000);  // 2026-01-01T00:00:00Z
    std::int64_t monotonicMs() const override { return now_; }
    std::int64_t wallMs() const override { return wallStart_ + now_ + wallOffset_; }

    // Advances the clock, firing every timer that falls due, and processes
    // posted events after each one so that resumed work runs in between.
    void advance(Millis by);
    // Sets the wall clock back or forward without moving the monotonic clock.
    void shiftWall(Millis by) { wallOffset_ += by.count(); }
    std::size_t pending() const { return due_.size(); }
    // Delay until the next timer falls due, or -1 when none.
    std::int64_t nextDueIn() const;

protected:
    void schedule(std::uint64_t id, Millis delay) override;
    void unschedule(std::uint64_t id) override;

private:
    std::int64_t now_ = 0;
    std::int64_t wallStart_;
    std::int64_t wallOffset_ = 0;
    std::multimap<std::pair<std::int64_t, std::uint64_t>, std::uint64_t> due_;  // (due, seq) -> id
    std::map<std::uint64_t, std::pair<std::int64_t, std::uint64_t>> keyOf_;
    std::uint64_t seq_ = 0;
};

}  // namespace base
