#include "tests/support/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace testsupport {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // `done` may consume what it finds (a reader's next message): the call that holds
    // is the last one.
    QElapsedTimer clock;
    clock.start();
    if (done()) return true;
    for (;;) {
        if (clock.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Outside a running event loop deleteLater() is only honoured when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) return true;
        // Sleep in the event loop until the events it handled make `done` hold (asked
        // each time the loop has nothing left to handle), at most 2 ms: another thread or
        // process may change what `done` reads without an event of this thread.
        QEventLoop loop;
        bool asking = false;
        bool held = false;
        std::exception_ptr error;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [&] {
                             // `done` may run an event loop of its own, which blocks in turn.
                             if (asking || held || error) return;
                             asking = true;
                             try {
                                 held = done();
                                 if (held) loop.quit();
                             } catch (...) {
                                 // Not through the event dispatcher: rethrown to the caller.
                                 error = std::current_exception();
                                 loop.quit();
                             }
                             asking = false;
                         });
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        if (error) std::rethrow_exception(error);
        if (held) return true;
    }
}

VirtualTime::VirtualTime() {
    auto timers = std::make_unique<base::VirtualTimers>();
    timers_ = timers.get();
    base::installTimers(std::move(timers));
}

VirtualTime::~VirtualTime() {
    // Work still sleeping on this clock runs on to its end (whose owners check
    // that they live on) instead of staying suspended for good once the clock
    // goes. Periodic timers never run out, so the rounds are bounded.
    for (int round = 0; round < 200 && timers_->pending() > 0; ++round)
        timers_->advance(base::Millis(std::max<std::int64_t>(1, timers_->nextDueIn())));
    base::installTimers(nullptr);
}

bool VirtualTime::advanceUntil(const std::function<bool()>& done, base::Millis limit, base::Millis step) {
    base::Millis passed{0};
    while (!done()) {
        if (passed >= limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) break;
        timers_->advance(step);
        passed += step;
    }
    return true;
}

}  // namespace testsupport
