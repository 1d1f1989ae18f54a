/*
 * Runs posted work in order on one thread; mutex_ guards the queue but is released while work
 * runs, so work may itself post more.
 */
#include "platform/netext/serial_queue.h"

namespace platform::netext {

// thread_ is declared last, so the members run() uses exist before it starts.
SerialQueue::SerialQueue() : thread_([this] { run(); }) {}

SerialQueue::~SerialQueue() { finish(); }

void SerialQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) return;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_one();
    // Work that calls finish() cannot join its own thread, and a repeated call finds nothing left
    // to join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return finishing_ || !work_.empty(); });
            // An empty queue here means finishing_ is set, so everything accepted before finish()
            // has run.
            if (work_.empty()) return;
            work = std::move(work_.front());
            work_.pop_front();
        }
        work();
    }
}

}  // namespace platform::netext
