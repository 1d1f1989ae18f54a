#pragma once
// What this desktop tells about itself for the account's device record: a
// stable serial that does not give the machine id away, the host name, and the
// operating system's name and version. The files are parameters so tests can
// point them at fixtures; each list is tried in order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DeviceDetails {
    std::string hostName;               // "Unknown Device" when no name is set
    std::optional<std::string> serial;  // none without a usable machine id
    std::string systemName;             // "Debian GNU/Linux 12 (bookworm)"; "Linux" when unknown
    int majorVersion = 0;               // from VERSION_ID ("22.04" gives 22 and 4)
    int minorVersion = 0;
};

struct DeviceDetailsFiles {
    std::vector<std::filesystem::path> machineId{"/etc/machine-id", "/var/lib/dbus/machine-id"};
    std::vector<std::filesystem::path> osRelease{"/etc/os-release", "/usr/lib/os-release"};
    std::vector<std::filesystem::path> hostName{"/proc/sys/kernel/hostname", "/etc/hostname"};
};

// Never fails: what cannot be read takes the fallback noted above.
DeviceDetails readDeviceDetails(const DeviceDetailsFiles& files = {});

// The serial for a machine id: lowercase hex SHA-256 of an app-specific prefix
// and the id, so the same machine always gives the same serial and other
// programs' uses of the id cannot be matched with it.
std::string deviceSerialOf(std::string_view machineId);

}  // namespace platform
