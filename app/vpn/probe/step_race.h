#pragma once
// One step of a probe (a connection, a handshake) raced against its time-out
// and an abort signal: the first event decides, later ones are ignored.
#include <QCoro/QCoroTask>
#include <coroutine>
#include <memory>
#include <optional>
#include <string>

#include "app/vpn/probe/cancel_token.h"
#include "base/timers.h"

namespace app {

class StepRace {
public:
    static std::shared_ptr<StepRace> create() { return std::make_shared<StepRace>(); }

    // The step's own events; an event before the race is awaited still counts.
    void succeed() { settle(std::nullopt); }
    void fail() { settle("error"); }

    bool decided() const { return outcome_.has_value(); }

    // Resumes once decided.
    struct Awaiter {
        StepRace* step;
        bool await_ready() const noexcept { return step->decided(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { step->waiter_ = h; }
        std::optional<std::string> await_resume() const { return *step->outcome_; }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    friend QCoro::Task<std::optional<std::string>> raceStep(std::shared_ptr<StepRace>,
                                                            std::optional<base::Millis>, CancelTokenPtr);
    void settle(std::optional<std::string> error);

    std::optional<std::optional<std::string>> outcome_;
    std::coroutine_handle<> waiter_;
    base::TimerHandle timer_;
    CancelTokenPtr abort_;
    CancelToken::CallbackId abortId_ = 0;
};

// None when the step succeeded; else "error", "timeout" or "aborted".
QCoro::Task<std::optional<std::string>> raceStep(std::shared_ptr<StepRace> step,
                                                 std::optional<base::Millis> timeout, CancelTokenPtr abort);

}  // namespace app
