/*
 * Runs keyed asynchronous jobs from a high and a low queue under one limit. A call joins the job
 * registered for its key or queues a new one, then waits on a completion of its own. pump starts
 * jobs while slots are free, runJob bounds each by the deadline, and finish hands the value to the
 * remaining waiters and pumps again. A cancelled caller leaves early with an empty value. The
 * shared state has no lock and callers resume inside these calls, so everything must happen on one
 * thread.
 */
#include "app/vpn/probe/probe_scheduler.h"

#include <algorithm>
#include <coroutine>
#include <deque>
#include <map>
#include <vector>

#include "base/async.h"

namespace app {

namespace {

// Completes once; the one awaiting caller resumes with the value.
struct Completion {
    bool done = false;
    std::any value;
    std::coroutine_handle<> handle;

    // The first value wins. The handle is cleared before resuming, and nothing is touched
    // afterwards, because the resumed caller may release this object.
    void complete(std::any v) {
        if (done) return;
        done = true;
        value = std::move(v);
        if (auto h = std::exchange(handle, {})) h.resume();
    }

    struct Awaiter {
        std::shared_ptr<Completion> completion;
        bool await_ready() const noexcept { return completion->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { completion->handle = h; }
        std::any await_resume() { return std::move(completion->value); }
    };
};

struct ProbeWaiter {
    std::shared_ptr<Completion> completion;
    CancelTokenPtr token;
    CancelToken::CallbackId leaveId = 0;
};

struct ProbeJob {
    std::string key;
    ProbeScheduler::AnyTask task;
    std::vector<std::shared_ptr<ProbeWaiter>> waiters;
    // Separate from the callers' tokens, so one caller's cancel doesn't stop a run that others
    // still wait for.
    CancelTokenPtr jobToken = CancelToken::create();
    bool high = false;
    bool started = false;
    bool done = false;
    // Copied at the start so that finish lowers exactly the counters pump raised.
    bool highAtStart = false;
};

bool removeFrom(std::deque<std::shared_ptr<ProbeJob>>& queue, const std::shared_ptr<ProbeJob>& job) {
    auto it = std::find(queue.begin(), queue.end(), job);
    if (it == queue.end()) return false;
    queue.erase(it);
    return true;
}

// Taking the task by value keeps the callable and its captures alive in this coroutine's frame,
// even after finish clears job->task.
QCoro::Task<std::any> invoke(ProbeScheduler::AnyTask task, CancelTokenPtr jobToken) {
    co_return co_await task(std::move(jobToken));
}

}  // namespace

struct ProbeScheduler::Core : std::enable_shared_from_this<Core> {
    std::deque<std::shared_ptr<ProbeJob>> highQueue;
    std::deque<std::shared_ptr<ProbeJob>> lowQueue;
    std::map<std::string, std::shared_ptr<ProbeJob>> jobsByKey;
    int running = 0;
    int runningHigh = 0;
    bool pumping = false;
    bool pumpAgain = false;

    std::shared_ptr<Completion> enqueue(std::string key, AnyTask task, bool high, CancelTokenPtr token) {
        auto completion = std::make_shared<Completion>();
        if (token->isCancelled()) {
            completion->done = true;
            return completion;
        }
        std::shared_ptr<ProbeJob> job;
        // Joining drops the new task and waits for the registered one, so equal keys must mean the
        // same work and result type. A high request moves a waiting low job to the back of the
        // high queue; a low request never lowers a job.
        if (auto it = jobsByKey.find(key); it != jobsByKey.end()) {
            job = it->second;
            if (high && !job->high && !job->started) {
                job->high = true;
                if (removeFrom(lowQueue, job)) highQueue.push_back(job);
            }
        } else {
            job = std::make_shared<ProbeJob>();
            job->key = key;
            job->task = std::move(task);
            job->high = high;
            jobsByKey.emplace(key, job);
            (high ? highQueue : lowQueue).push_back(job);
        }
        auto waiter = std::make_shared<ProbeWaiter>();
        waiter->completion = completion;
        waiter->token = std::move(token);
        job->waiters.push_back(waiter);
        // Weak, because the waiter holds the token and the token holds this callback; strong
        // captures would keep them alive in a ring.
        std::weak_ptr<Core> weakCore = shared_from_this();
        std::weak_ptr<ProbeJob> weakJob = job;
        std::weak_ptr<ProbeWaiter> weakWaiter = waiter;
        waiter->leaveId = waiter->token->onCancel([weakCore, weakJob, weakWaiter] {
            auto core = weakCore.lock();
            auto job = weakJob.lock();
            auto waiter = weakWaiter.lock();
            if (core && job && waiter) core->leave(job, waiter);
        });
        pump();
        return completion;
    }

    // Checks identity as well as key: an abandoned running job is already unregistered, and when
    // it finishes, its key may belong to a newer job.
    void unregister(const std::shared_ptr<ProbeJob>& job) {
        auto it = jobsByKey.find(job->key);
        if (it != jobsByKey.end() && it->second == job) jobsByKey.erase(it);
    }

    void leave(const std::shared_ptr<ProbeJob>& job, const std::shared_ptr<ProbeWaiter>& waiter) {
        auto it = std::find(job->waiters.begin(), job->waiters.end(), waiter);
        // finish has already taken the waiters and will complete this one itself.
        if (it == job->waiters.end()) return;
        job->waiters.erase(it);
        waiter->token->removeCallback(waiter->leaveId);
        // Settle the job before the caller resumes, so that a caller that asks
        // again at once finds a consistent queue.
        if (job->waiters.empty() && !job->done) {
            unregister(job);
            if (!job->started) {
                removeFrom(highQueue, job);
                removeFrom(lowQueue, job);
                job->done = true;
            } else {
                // The slot stays occupied until runJob ends and calls finish.
                job->jobToken->cancel();  // aborts the probe and closes its sockets
            }
        }
        waiter->completion->complete(std::any());
    }

    void pump() {
        // Jobs can finish inside a start; such a nested pump is folded into this loop.
        if (pumping) {
            pumpAgain = true;
            return;
        }
        pumping = true;
        do {
            pumpAgain = false;
            while (running < kMaxRunning && !(highQueue.empty() && lowQueue.empty())) {
                auto* queue = &highQueue;
                // High jobs go first, but once four of the six slots hold high jobs, a waiting low
                // job is preferred. With ten high and two low jobs queued, four high and both low
                // ones start; with no low job waiting, high jobs may fill all six.
                if (highQueue.empty() || (!lowQueue.empty() && runningHigh >= std::max(kMaxRunning - 2, 1)))
                    queue = &lowQueue;
                auto job = queue->front();
                queue->pop_front();
                job->started = true;
                job->highAtStart = job->high;
                // Counted before the spawn, since the job may finish inside it and finish counts
                // down.
                ++running;
                if (job->highAtStart) ++runningHigh;
                base::spawn(runJob(shared_from_this(), job), "ProbeScheduler");
            }
        } while (pumpAgain);
        pumping = false;
    }

    // The shared_ptr parameters live in the coroutine frame, so a running job keeps the core alive
    // even when the scheduler is destroyed.
    static QCoro::Task<void> runJob(std::shared_ptr<Core> core, std::shared_ptr<ProbeJob> job) {
        std::any value;
        try {
            auto timed = co_await base::withTimeout(invoke(job->task, job->jobToken), kJobDeadline);
            if (timed.timedOut) {
                job->jobToken->cancel();
            } else {
                value = std::move(*timed.value);
            }
        } catch (...) {
            value.reset();
        }
        // Drops a value that arrives after the last waiter left or the deadline passed.
        if (job->jobToken->isCancelled()) value.reset();
        core->finish(job, value);
    }

    void finish(const std::shared_ptr<ProbeJob>& job, const std::any& value) {
        --running;
        if (job->highAtStart) --runningHigh;
        job->done = true;
        unregister(job);
        // Completing a waiter resumes its caller, which may enqueue the same key or cancel another
        // waiter at once. The job is therefore unregistered and its list emptied first, and the
        // loop runs over a local list.
        auto waiters = std::move(job->waiters);
        job->waiters.clear();
        job->task = nullptr;  // the task may hold what it probes; a done job keeps nothing
        for (const auto& waiter : waiters) {
            waiter->token->removeCallback(waiter->leaveId);
            waiter->completion->complete(value);
        }
        pump();
    }
};

ProbeScheduler::ProbeScheduler() : core_(std::make_shared<Core>()) {}
ProbeScheduler::~ProbeScheduler() = default;

ProbeScheduler& ProbeScheduler::shared() {
    // Lives for the process; never destroyed after the application object.
    static auto* scheduler = new ProbeScheduler();
    return *scheduler;
}

QCoro::Task<std::any> ProbeScheduler::runAny(std::string key, AnyTask task, bool high, CancelTokenPtr token) {
    // enqueue uses the token without a null check.
    if (!token) token = CancelToken::create();
    auto completion = core_->enqueue(std::move(key), std::move(task), high, std::move(token));
    // A named awaiter: g++ 12 destroys a temporary awaiter of a co_await twice.
    Completion::Awaiter awaiter{completion};
    auto value = co_await awaiter;
    co_return value;
}

int ProbeScheduler::running() const { return core_->running; }
int ProbeScheduler::runningHigh() const { return core_->runningHigh; }
std::size_t ProbeScheduler::queued(bool high) const {
    return (high ? core_->highQueue : core_->lowQueue).size();
}

}  // namespace app
