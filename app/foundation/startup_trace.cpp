/*
 * Records when each start-up label was first reached, in milliseconds since a stored start on the
 * monotonic clock, and logs it at once. The free functions pass on to one shared trace.
 */
#include "app/foundation/startup_trace.h"

#include "base/log.h"
#include "base/timers.h"

namespace app {

StartupTrace& StartupTrace::instance() {
    static StartupTrace trace;
    return trace;
}

void StartupTrace::reset() {
    // The marks must go first, since mark() ignores a label it already holds and "main()" would
    // not be recorded again.
    startupMarks_.clear();
    startupDetails_.clear();
    clockStartMs_ = base::Timers::instance().monotonicMs();
    mark("main()");
}

void StartupTrace::mark(const std::string& label, const std::optional<std::string>& detail) {
    // The first mark of a label wins; repeats change neither time nor detail and log nothing.
    if (startupMarks_.count(label)) return;
    const long long now = base::Timers::instance().monotonicMs();
    // Without a reset() before it, the first mark starts the clock and reads +0 ms. With a start
    // at 1000, a mark at 1250 reads +250 ms.
    if (!clockStartMs_) clockStartMs_ = now;
    const long long ms = now - *clockStartMs_;
    startupMarks_[label] = ms;
    std::string line = "+" + std::to_string(ms) + " ms  " + label;
    if (detail) {
        startupDetails_[label] = *detail;
        line += "  (" + *detail + ")";
    }
    base::logInfo("StartupTrace", line);
}

void resetStartupTrace() { StartupTrace::instance().reset(); }
void markStartup(const std::string& label, const std::optional<std::string>& detail) {
    StartupTrace::instance().mark(label, detail);
}

}  // namespace app
