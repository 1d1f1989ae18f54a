/*
 * Opens the group's preference suite and turns a failure into a log line and a null pointer, which
 * callers must test.
 */
#include "host/shared_defaults.h"

#include "base/log.h"

namespace host {

std::shared_ptr<platform::PreferenceStore> openSharedDefaults(const std::string& appGroupId) {
    auto suite = platform::PreferenceStore::openSuite(appGroupId);
    if (!suite) {
        base::logError("HostBridge", "cannot open the shared user defaults: " + suite.error());
        return nullptr;
    }
    return suite.value();
}

}  // namespace host
