#pragma once
// The system's path monitor on Linux: follows the default routes and links over
// rtnetlink on a thread of its own and reports the path whenever it changes.
#include "platform/system/path_monitor/path_monitor.h"

namespace platform {

std::unique_ptr<PathMonitor> makeNetlinkPathMonitor();

}  // namespace platform
