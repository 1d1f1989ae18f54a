#pragma once
// What the provider takes from the machine, in one place so that a test can
// put its own folders, store, waits, path monitors and process exit in.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "extension/attempt_waits.h"
#include "platform/system/path_monitor/path_monitor.h"

namespace platform {
class PreferenceStore;
}

namespace extension {

inline constexpr const char* kGroupIdentifier = "group.com.dravick.morvale";
inline constexpr const char* kConfigKey = "com.dravick.morvale.config";
inline constexpr const char* kStatusKey = "com.dravick.morvale.status";

struct ProviderEnvironment {
    // The group container; none when the system gives none.
    std::function<std::optional<std::filesystem::path>()> container;
    // The bundle's resource folder (its "rules" hold the seed rule sets); none when missing.
    std::optional<std::filesystem::path> resourceDirectory;
    std::filesystem::path temporaryDirectory;
    // The group's user-defaults suite; nullptr when it cannot be opened.
    std::function<std::shared_ptr<platform::PreferenceStore>()> userDefaults;
    std::function<std::unique_ptr<AttemptWaits>()> attemptWaits;
    platform::PathMonitorFactory pathMonitors;
    // Ends the process at once, without exit handlers.
    std::function<void(int status)> exitProcess;

    // The running extension's.
    static ProviderEnvironment system();
};

}  // namespace extension
