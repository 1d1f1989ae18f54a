/*
 * Writes the configuration and the status text to the shared preference suite and clears a status
 * that no longer holds. Each method opens the suite for itself, and a failure ends in a log line
 * only, so callers get no sign that a write did not happen.
 */
#include "host/config_store.h"

#include <memory>

#include "base/log.h"
#include "platform/prefs/preference_store.h"

namespace host {

using platform::netext::VpnStatus;

namespace {

constexpr const char* kConfigStoreTag = "HostBridge";

// Null, with a log line, when the suite cannot be opened.
std::shared_ptr<platform::PreferenceStore> openSharedDefaults(const std::string& appGroupId) {
    auto suite = platform::PreferenceStore::openSuite(appGroupId);
    if (!suite) {
        base::logError(kConfigStoreTag, "cannot open the shared user defaults: " + suite.error());
        return nullptr;
    }
    return suite.value();
}

// Characters, not bytes: the log shows how long the text is, never what it holds.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx and is not counted: "é"
    // is the bytes C3 A9 and counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void ConfigStore::storeConfiguration(const std::string& config) const {
    auto defaults = openSharedDefaults(appGroupId_);
    if (!defaults) return;
    if (auto written = defaults->setText(kConfigKey, config); !written) {
        base::logError(kConfigStoreTag, "cannot save the configuration: " + written.error());
        return;
    }
    base::logInfo(kConfigStoreTag,
                  "Saved config to UserDefaults, length: " + std::to_string(characterCount(config)));
}

void ConfigStore::storeStoppedStatus() const {
    auto defaults = openSharedDefaults(appGroupId_);
    if (!defaults) return;
    if (auto written = defaults->setText(kStatusKey, "STOPPED"); !written)
        base::logError(kConfigStoreTag, "cannot store the status: " + written.error());
}

void ConfigStore::validateAndClearStaleStatus(VpnStatus status) const {
    auto defaults = openSharedDefaults(appGroupId_);
    if (!defaults) return;
    // A missing entry reads as "STOPPED", so there is nothing to clear.
    const std::string text = defaults->getText(kStatusKey).value_or("STOPPED");
    const bool down = status == VpnStatus::Invalid || status == VpnStatus::Disconnected;
    // Only the two transitional texts are removed, and only while the connection is down; during a
    // real start "STARTING" is true and must stay.
    if (down && (text == "STARTING" || text == "STOPPING")) {
        base::logInfo(kConfigStoreTag, "Clearing stale status: " + text);
        if (auto removed = defaults->remove(kStatusKey); !removed)
            base::logError(kConfigStoreTag, "cannot clear the stale status: " + removed.error());
    }
}

}  // namespace host
