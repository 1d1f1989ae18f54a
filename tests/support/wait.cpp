#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace testsupport {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Outside a running event loop deleteLater() is only honoured when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) break;
        // Sleep in the event loop until something arrives, at most 2 ms.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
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
