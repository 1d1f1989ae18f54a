#pragma once
// Path monitors for tests: the factory hands out monitors that deliver only
// what the test pushes, on the pushing thread.
#include <mutex>
#include <vector>

#include "platform/system/path_monitor/path_monitor.h"

namespace platform {

class FakePathMonitors {
public:
    FakePathMonitors();
    PathMonitorFactory factory();

    // Delivers the path to every started monitor not yet cancelled; the number reached.
    int push(const NetworkPath& path);
    int created() const;
    int running() const;  // started and not cancelled

    struct Monitor;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
