#pragma once
// The core's own thread: every callback into the platform runs here, in the
// order it was posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::ostrel {

class CoreThread {
public:
    static CoreThread& instance();

    CoreThread();
    ~CoreThread();
    CoreThread(const CoreThread&) = delete;
    CoreThread& operator=(const CoreThread&) = delete;

    void post(std::function<void()> task);
    // Returns once the task and everything posted before it has run. On the core
    // thread itself (a callback calling back in) the task runs at once.
    void postAndWait(std::function<void()> task);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::ostrel
