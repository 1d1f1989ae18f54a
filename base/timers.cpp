/*
 * Runs callbacks after a delay, on Qt timers or in virtual time. Timers keeps what to run in
 * entries_, keyed by id, while a subclass keeps when to run it: schedule() books an id, and when
 * it falls due fire() checks the entry and calls the callback. cancel() erases the entry first and
 * then the booking. Callers reach the installed instance through current(), and ids start at 1,
 * leaving 0 for an empty handle.
 */
#include "base/timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

namespace base {

namespace {

class RealTimers final : public Timers {
public:
    RealTimers() {
        clock_.start();
        // A timer still scheduled when the application ends, or one whose
        // deleteLater() no event loop will run any more, is deleted with it.
        static const bool cleanupAdded = [] {
            qAddPostRoutine(&RealTimers::deleteCurrentQTimers);
            return true;
        }();
        (void)cleanupAdded;
    }
    ~RealTimers() override { deleteQTimers(); }

    std::int64_t monotonicMs() const override { return clock_.elapsed(); }
    std::int64_t wallMs() const override {
        return std::chrono::duration_cast<Millis>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

protected:
    void schedule(std::uint64_t id, Millis delay) override {
        // Made on demand, since deleteQTimers() drops it and timers may be scheduled again
        // afterwards.
        if (!holder_) holder_ = std::make_unique<QObject>();
        auto* timer = new QTimer(holder_.get());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(delay);
        timer->setSingleShot(!entries_.at(id).repeat);
        // The timer is also the receiver, so the connection ends with it. If the callback
        // cancelled this id, unschedule() has already run and the second call finds nothing.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id] {
            if (!fire(id)) unschedule(id);
        });
        qtimers_[id] = timer;
        timer->start();
    }
    void unschedule(std::uint64_t id) override {
        auto it = qtimers_.find(id);
        if (it == qtimers_.end()) return;
        it->second->stop();
        // Later: this may run inside the timer's own timeout.
        it->second->deleteLater();
        qtimers_.erase(it);
    }

private:
    static void deleteCurrentQTimers();
    // Every QTimer is a child of holder_, the ones waiting for deleteLater too.
    void deleteQTimers() {
        // Cleared first so that no pointer to a deleted timer stays behind. The entries remain,
        // and a later cancel() erases them without finding a QTimer.
        qtimers_.clear();
        holder_.reset();
    }

    QElapsedTimer clock_;
    std::unique_ptr<QObject> holder_;
    std::map<std::uint64_t, QTimer*> qtimers_;
};

std::unique_ptr<Timers>& current() {
    static std::unique_ptr<Timers> timers = std::make_unique<RealTimers>();
    return timers;
}

void RealTimers::deleteCurrentQTimers() {
    if (auto* real = dynamic_cast<RealTimers*>(current().get())) real->deleteQTimers();
}

}  // namespace

Timers& Timers::instance() { return *current(); }

void installTimers(std::unique_ptr<Timers> timers) {
    current() = timers ? std::move(timers) : std::make_unique<RealTimers>();
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void TimerHandle::cancel() {
    // Asks the instance installed now, which may not be the one that issued the id; an id it does
    // not know is ignored.
    if (id_ != 0) Timers::instance().cancel(id_);
    id_ = 0;
}

bool TimerHandle::active() const { return id_ != 0 && Timers::instance().isActive(id_); }

TimerHandle Timers::singleShot(Millis delay, QObject* context, Callback callback) {
    return start(delay, false, context, std::move(callback));
}

TimerHandle Timers::periodic(Millis interval, QObject* context, Callback callback) {
    // Zero or less becomes 1 ms: in virtual time a repeat due again at the same instant would keep
    // advance() looping.
    return start(interval.count() > 0 ? interval : Millis(1), true, context, std::move(callback));
}

TimerHandle Timers::start(Millis delay, bool repeat, QObject* context, Callback callback) {
    const std::uint64_t id = nextId_++;
    Entry e;
    e.interval = delay.count() < 0 ? Millis(0) : delay;
    e.repeat = repeat;
    // A null QPointer alone could not tell a destroyed context from one never given.
    e.hasContext = context != nullptr;
    e.context = context;
    e.callback = std::move(callback);
    // Stored before schedule(), because RealTimers looks the entry up there.
    entries_.emplace(id, std::move(e));
    schedule(id, entries_.at(id).interval);
    return TimerHandle(id);
}

bool Timers::isActive(std::uint64_t id) const { return entries_.count(id) != 0; }

void Timers::cancel(std::uint64_t id) {
    if (entries_.erase(id) != 0) unschedule(id);
}

bool Timers::fire(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    if (it->second.hasContext && !it->second.context) {
        entries_.erase(it);
        return false;
    }
    // The callback may cancel this timer or start others: copy what it needs first.
    Callback cb = it->second.callback;
    const bool repeat = it->second.repeat;
    // A one-shot is gone before its callback runs, so isActive() is already false inside it.
    if (!repeat) entries_.erase(it);
    cb();
    return repeat && entries_.count(id) != 0;
}

VirtualTimers::VirtualTimers(std::int64_t wallStartMs) : wallStart_(wallStartMs) {}

void VirtualTimers::schedule(std::uint64_t id, Millis delay) {
    const auto key = std::make_pair(now_ + delay.count(), seq_++);
    due_.emplace(key, id);
    keyOf_[id] = key;
}

void VirtualTimers::unschedule(std::uint64_t id) {
    auto it = keyOf_.find(id);
    if (it == keyOf_.end()) return;
    due_.erase(it->second);
    keyOf_.erase(it);
}

std::int64_t VirtualTimers::nextDueIn() const {
    if (due_.empty()) return -1;
    return std::max<std::int64_t>(0, due_.begin()->first.first - now_);
}

void VirtualTimers::advance(Millis by) {
    const std::int64_t target = now_ + std::max<std::int64_t>(0, by.count());
    // Events already posted may start timers, and those must count from the time before the clock
    // moves.
    QCoreApplication::processEvents();
    while (!due_.empty() && due_.begin()->first.first <= target) {
        auto first = due_.begin();
        const std::uint64_t id = first->second;
        // The clock stops at each due time, so repeats count from there: with a 100 ms periodic
        // timer started at 0, advance(250) fires at 100 and 200 and leaves nextDueIn() at 50.
        now_ = std::max(now_, first->first.first);
        due_.erase(first);
        keyOf_.erase(id);
        if (fire(id)) schedule(id, entries_.at(id).interval);
        QCoreApplication::processEvents();
    }
    now_ = target;
    QCoreApplication::processEvents();
}

}  // namespace base
