/*
 * Answers questions about the machine and the app version through two process-wide reader
 * functions that can be replaced at run time. Device details are turned into a map of three texts,
 * and a failure on the way yields a complete fallback map; the version comes from its reader or,
 * with none set, from Qt.
 */
#include "app/foundation/platform_info.h"

#include <QCoreApplication>
#include <stdexcept>

namespace app {

namespace {
DeviceDetailsReader& deviceReader() {
    static DeviceDetailsReader reader;
    return reader;
}
AppVersionReader& versionReader() {
    static AppVersionReader reader;
    return reader;
}
}  // namespace

void setDeviceDetailsReader(DeviceDetailsReader reader) { deviceReader() = std::move(reader); }
void setAppVersionReader(AppVersionReader reader) { versionReader() = std::move(reader); }

DeviceInfo collectDeviceInfo() {
    try {
        // The throw lands in the catch below, so an absent reader and a failing one give the same
        // fallback.
        if (!deviceReader()) throw std::runtime_error("no device information reader");
        const DeviceDetails details = deviceReader()();
        // A missing GUID and an empty one both become "unknown", so the serial is not left blank.
        const std::string serial =
            details.systemGuid && !details.systemGuid->empty() ? *details.systemGuid : "unknown";
        // Without a system name, versions 14 and 5 give "macos 14.5".
        const std::string system =
            details.systemName.empty()
                ? "macos " + std::to_string(details.majorVersion) + "." + std::to_string(details.minorVersion)
                : details.systemName;
        return {{"name", details.modelIdentifier}, {"serial", serial}, {"system", system}};
    } catch (...) {
        return {{"name", "Unknown Device"}, {"serial", "unknown"}, {"system", "unknown"}};
    }
}

std::string readAppVersion() {
    // Nothing is caught here: an exception from the reader reaches the caller, and Qt's version is
    // not tried instead.
    if (versionReader()) return versionReader()();
    return QCoreApplication::applicationVersion().toStdString();
}

}  // namespace app
