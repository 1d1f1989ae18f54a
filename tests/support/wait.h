#pragma once
// Test helpers: spin the real event loop until a condition holds (failing after a
// real-time limit), run coroutines to completion, and drive virtual time.
#include <chrono>
#include <functional>
#include <optional>

#include "base/async.h"
#include "base/timers.h"

namespace testsupport {

using namespace std::chrono_literals;

// Processes events until `done` holds or `limit` of real time passed; returns done().
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s);

// Installs virtual timers for the life of the object.
class VirtualTime {
public:
    VirtualTime();
    ~VirtualTime();
    base::VirtualTimers& timers() { return *timers_; }
    void advance(base::Millis by) { timers_->advance(by); }
    // Advances in steps of `step`, processing real events between steps, until
    // `done` holds or `limit` virtual time passed; returns done().
    bool advanceUntil(const std::function<bool()>& done, base::Millis limit, base::Millis step = 10ms);

private:
    base::VirtualTimers* timers_;
};

// Runs a task to completion on the event loop (real-time limit); rethrows its error.
template <typename T>
T run(QCoro::Task<T> task, std::chrono::milliseconds limit = 20s) {
    base::Shared<T> shared(std::move(task));
    if (!waitUntil([&] { return shared.done(); }, limit))
        throw std::runtime_error("task did not finish in time");
    shared.rethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return *shared.peek();
}

}  // namespace testsupport
