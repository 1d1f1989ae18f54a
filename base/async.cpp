/*
 * Lets a task run with nobody awaiting it and logs whatever it throws, since no caller is left to
 * receive the error.
 */
#include "base/async.h"

#include <stdexcept>
#include <utility>

namespace base {

namespace detail {
std::string describeException(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace detail

namespace {
// By-value parameters live in the coroutine frame, so task and tag outlast the return of spawn().
QCoro::Task<void> guarded(QCoro::Task<void> task, std::string tag) {
    try {
        co_await std::move(task);
    } catch (...) {
        logLine(LogLevel::Error, tag,
                "unhandled error in background task: " + detail::describeException(std::current_exception()));
    }
}
}  // namespace

// QCoro tasks start at once and keep running when the returned Task is discarded.
void spawn(QCoro::Task<void> task, std::string tag) { guarded(std::move(task), std::move(tag)); }

}  // namespace base
