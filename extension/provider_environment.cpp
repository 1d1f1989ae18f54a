/*
 * Builds the environment of the real process. The folders for resources and temporary files are
 * looked up once, while the container and the preference store are closures that look again on
 * each call, so a failure there is not remembered.
 */
#include "extension/provider_environment.h"

#include <unistd.h>

#include "kestrune/settings.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/path_monitor/netlink_path_monitor.h"

namespace extension {

ProviderEnvironment ProviderEnvironment::system() {
    ProviderEnvironment e;
    e.container = []() -> std::optional<std::filesystem::path> {
        auto path = platform::containerPath(kGroupIdentifier);
        if (!path) return std::nullopt;
        return path.value();
    };
    std::error_code ec;
    // The error_code overload does not throw; a missing or unreadable folder just leaves
    // resourceDirectory empty.
    if (std::filesystem::is_directory(settings::kSluicewayResourceDir, ec))
        e.resourceDirectory = std::filesystem::path(settings::kSluicewayResourceDir);
    e.temporaryDirectory = std::filesystem::temp_directory_path(ec);
    // temp_directory_path resets ec, so an error from the folder test above cannot trigger this
    // fallback.
    if (ec) e.temporaryDirectory = "/tmp";
    e.userDefaults = []() -> std::shared_ptr<platform::PreferenceStore> {
        auto store = platform::PreferenceStore::openSuite(kGroupIdentifier);
        return store ? store.value() : nullptr;
    };
    e.attemptWaits = [] { return std::make_unique<RealAttemptWaits>(); };
    e.pathMonitors = platform::makeNetlinkPathMonitor;
    // _exit also skips static destructors and the flushing of stdio buffers.
    e.exitProcess = [](int status) { ::_exit(status); };
    return e;
}

}  // namespace extension
