/*
 * Derives netextd's file paths from one folder and maps a provider's bundle identifier to its
 * executable; in builds with test hooks, an environment variable can replace the default folder
 * and the executable.
 */
#include "platform/netext/service_paths.h"

#include <QStandardPaths>
#include <cstdlib>

#include "kestrune/settings.h"

namespace platform::netext {

namespace {
std::optional<std::string> testOverride(const char* name) {
    if (!testHooksEnabled()) return std::nullopt;
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the default applies.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}
}  // namespace

bool testHooksEnabled() { return settings::kNetextTestHooks != 0; }

std::string defaultServiceFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
           "/Kestrune/netextd";
}

std::string serviceFolder() { return testOverride(kFolderEnv).value_or(defaultServiceFolder()); }

std::string socketPath(const std::string& folder) { return folder + "/netextd.sock"; }
std::string profilesPath(const std::string& folder) { return folder + "/profiles.json"; }
std::string lockPath(const std::string& folder) { return folder + "/netextd.lock"; }
std::string logPath(const std::string& folder) { return folder + "/netextd.log"; }

std::optional<std::string> providerExecutable(const std::string& bundleIdentifier) {
    // Checked before the override, so the test variable cannot make an unknown identifier known.
    if (bundleIdentifier != settings::kSluicewayBundleId) return std::nullopt;
    return testOverride(kProviderEnv).value_or(settings::kSluicewayExecutable);
}

}  // namespace platform::netext
