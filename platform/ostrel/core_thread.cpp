/*
 * Runs posted tasks one at a time on a single worker: post queues under the mutex and signals, run
 * pops in order and executes with the mutex released, so a task may itself post.
 */
#include "platform/ostrel/core_thread.h"

#include <future>

namespace platform::ostrel {

CoreThread& CoreThread::instance() {
    static CoreThread thread;
    return thread;
}

// thread_ is declared after the queue and its locks, so run finds them already constructed.
CoreThread::CoreThread() : thread_([this] { run(); }) {}

CoreThread::~CoreThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CoreThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void CoreThread::postAndWait(std::function<void()> task) {
    // Waiting from the worker itself would deadlock, as only run can reach the queued task.
    if (std::this_thread::get_id() == thread_.get_id()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    post([&task, &done] {
        task();
        done.set_value();
    });
    finished.wait();
}

void CoreThread::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Pending callbacks are dropped at process exit: their records may be gone.
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace platform::ostrel
