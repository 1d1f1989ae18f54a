/*
 * Sleeps on a condition variable until the delay passes or a cancel flag, never reset, is set.
 */
#include "extension/attempt_waits.h"

namespace extension {

bool RealAttemptWaits::wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups and catches an earlier cancel.
    wake_.wait_for(lock, delay, [this] { return cancelled_; });
    return !cancelled_;
}

void RealAttemptWaits::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

bool RealAttemptWaits::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

}  // namespace extension
