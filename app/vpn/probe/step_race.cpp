/*
 * Races a step's own event against an optional time-out and an optional abort. The first to call
 * settle fixes the outcome, disarms the other two and resumes the awaiting coroutine.
 */
#include "app/vpn/probe/step_race.h"

namespace app {

void StepRace::settle(std::optional<std::string> error) {
    if (outcome_) return;
    outcome_ = std::move(error);
    timer_.cancel();
    if (abort_) abort_->removeCallback(abortId_);
    if (auto h = std::exchange(waiter_, {})) h.resume();
}

QCoro::Task<std::optional<std::string>> raceStep(std::shared_ptr<StepRace> step,
                                                 std::optional<base::Millis> timeout, CancelTokenPtr abort) {
    // Weak, since the race itself holds the timer and the token whose callbacks capture it.
    std::weak_ptr<StepRace> weak = step;
    if (!step->decided() && abort) {
        step->abort_ = abort;
        step->abortId_ = abort->onCancel([weak] {
            if (auto s = weak.lock()) s->settle("aborted");
        });
    }
    if (!step->decided() && timeout) {
        step->timer_ = base::Timers::instance().singleShot(*timeout, nullptr, [weak] {
            if (auto s = weak.lock()) s->settle("timeout");
        });
    }
    auto outcome = co_await *step;
    co_return outcome;
}

}  // namespace app
