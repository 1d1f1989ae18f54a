#pragma once
// One worker thread running posted work in order: the provider's entry thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::netext {

class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();  // finish()
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> work);
    // Runs what was posted, then ends the thread; later posts are dropped.
    void finish();

private:
    void run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool finishing_ = false;
    std::thread thread_;
};

}  // namespace platform::netext
