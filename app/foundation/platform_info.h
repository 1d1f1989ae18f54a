#pragma once
// What App reads of the machine and of its own package: the device details sent
// with the account operations and the application version. The readers are
// installed by the platform layer; until then the fallbacks apply.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace app {

using DeviceInfo = std::map<std::string, std::string>;

struct DeviceDetails {
    std::string modelIdentifier;
    std::optional<std::string> systemGuid;
    int majorVersion = 0;
    int minorVersion = 0;
    // The system's own name with its version ("Debian GNU/Linux 12 (bookworm)"),
    // where the reader has one; empty: "macos" and the version numbers.
    std::string systemName{};
};

// A reader may throw; the fallback is then used.
using DeviceDetailsReader = std::function<DeviceDetails()>;
using AppVersionReader = std::function<std::string()>;

// Null readers go back to the defaults: no device reader, Qt's application version.
void setDeviceDetailsReader(DeviceDetailsReader reader);
void setAppVersionReader(AppVersionReader reader);

// {"name", "serial", "system"}; "system" is the reader's system name or else
// "macos <major>.<minor>". Never fails: {"Unknown Device", "unknown", "unknown"}
// when the details cannot be read.
DeviceInfo collectDeviceInfo();

// The application version; throws when it cannot be read.
std::string readAppVersion();

}  // namespace app
