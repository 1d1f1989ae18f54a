#pragma once
// Starts netextd when no one answers on its socket, as the system starts its
// VPN service on demand. netextd detaches itself and exits its first process
// once it listens (or once it finds another netextd listening), so the launch
// is complete when that first process ends.
#include <QCoro/QCoroTask>
#include <optional>
#include <string>

#include "platform/netext/error.h"

namespace platform::netext {

struct ServiceLaunch {
    std::string netextdExecutable;
    std::string folder;              // handed on only in test builds
    std::string providerExecutable;  // "" keeps the build's mapping; test builds only
};

QCoro::Task<std::optional<Error>> launchService(ServiceLaunch launch);

}  // namespace platform::netext
