#pragma once
// One process-wide queue for every reachability probe: it limits how many run
// at once, merges equal requests and drops work nobody waits for any more.
#include <QCoro/QCoroTask>
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/vpn/probe/cancel_token.h"
#include "base/timers.h"

namespace app {

class ProbeScheduler {
public:
    static constexpr int kMaxRunning = 6;
    static constexpr base::Millis kJobDeadline{12'000};

    template <typename T>
    using Task = std::function<QCoro::Task<std::optional<T>>(CancelTokenPtr jobToken)>;
    // The type-erased form: an empty std::any is none.
    using AnyTask = std::function<QCoro::Task<std::any>(CancelTokenPtr jobToken)>;

    ProbeScheduler();
    ~ProbeScheduler();
    ProbeScheduler(const ProbeScheduler&) = delete;
    ProbeScheduler& operator=(const ProbeScheduler&) = delete;

    // The instance all of App shares, created on first use.
    static ProbeScheduler& shared();

    // The task's value, or none when it failed, ran past the deadline, or `token`
    // was cancelled first. Calls with an equal key share one run of the task.
    template <typename T>
    QCoro::Task<std::optional<T>> run(std::string key, Task<T> task, bool high, CancelTokenPtr token) {
        auto value = co_await runAny(std::move(key), erase<T>(std::move(task)), high, std::move(token));
        if (auto* typed = std::any_cast<T>(&value)) co_return std::move(*typed);
        co_return std::nullopt;
    }
    QCoro::Task<std::any> runAny(std::string key, AnyTask task, bool high, CancelTokenPtr token);

    // For diagnostics: jobs started and not finished, and those waiting per queue.
    int running() const;
    int runningHigh() const;
    std::size_t queued(bool high) const;

private:
    struct Core;
    template <typename T>
    static AnyTask erase(Task<T> task) {
        return [task = std::move(task)](CancelTokenPtr jobToken) {
            return eraseRun<T>(task, std::move(jobToken));
        };
    }
    template <typename T>
    static QCoro::Task<std::any> eraseRun(Task<T> task, CancelTokenPtr jobToken) {
        auto value = co_await task(std::move(jobToken));
        if (!value) co_return std::any();
        co_return std::any(std::move(*value));
    }

    std::shared_ptr<Core> core_;
};

}  // namespace app
