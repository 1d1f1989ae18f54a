#pragma once
// The waits between start attempts. They run on the start task's own thread,
// which has no event loop, so they cannot go through base::Timers; a test puts
// virtual ones in their place.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace extension {

class AttemptWaits {
public:
    virtual ~AttemptWaits() = default;
    // Waits for `delay` unless cancelled before or meanwhile; false when cancelled.
    virtual bool wait(std::chrono::milliseconds delay) = 0;
    // Callable from any thread; every later wait returns false at once.
    virtual void cancel() = 0;
    virtual bool cancelled() const = 0;
};

class RealAttemptWaits final : public AttemptWaits {
public:
    bool wait(std::chrono::milliseconds delay) override;
    void cancel() override;
    bool cancelled() const override;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool cancelled_ = false;
};

}  // namespace extension
