/*
 * Connects the core's C callbacks to the provider. The callbacks carry no context pointer, so they
 * find their object through a process-wide weak reference that create() sets. Through it the
 * core's log text reaches FileLogger and its monitor requests start or stop a path monitor, which
 * reports the default interface back to the core. setUpTunnel goes the other way: the provider
 * calls it to turn the core's options into applied settings and a descriptor. mutex_ guards the
 * provider pointer and the monitor.
 */
#include "extension/service_platform_interface.h"

#include <vector>

#include "extension/file_logger/file_logger.h"
#include "extension/packet_tunnel_provider.h"
#include "extension/tunnel_settings.h"
#include "platform/netext/tunnel_provider.h"

namespace extension {

namespace {

std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}
// Weak, so that this global does not keep the object alive after its owner lets go. Read and
// written only under currentMutex().
std::weak_ptr<ServicePlatformInterface>& currentObject() {
    static std::weak_ptr<ServicePlatformInterface> object;
    return object;
}

// Line feed, carriage return, the other ASCII line ends and the Unicode ones (NEL, LS, PS).
std::size_t lineBreakAt(std::string_view s, std::size_t i) {
    // Gives the byte length of the break at i, or 0 for none. NEL is C2 85 in UTF-8, LS is E2 80
    // A8 and PS is E2 80 A9; the size checks keep a sequence cut off at the end from being read
    // past.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
        return 3;
    return 0;
}

// Each break ends a piece, so "a\r\nb" gives "a", "" and "b", and empty text gives one empty
// piece. The pieces are views into the text and must not outlive it.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = lineBreakAt(text, i)) {
            pieces.push_back(text.substr(start, i - start));
            i += n;
            start = i;
        } else {
            ++i;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

void serviceFileLog(const std::string& line) { FileLogger::log("I", line); }

// --- the C callbacks of the record
void cbWriteLog(const char* message) {
    if (!message) return;
    // The shared_ptr from current() keeps the object alive until the call is over, even if the
    // owner releases it meanwhile.
    if (auto object = ServicePlatformInterface::current()) object->writeLog(message);
}
// Lookups that have no implementation here give fixed answers: -1 for numbers and nullptr for
// texts.
int32_t cbFindConnectionOwner(int32_t, const char*, int32_t, const char*, int32_t) { return -1; }
const char* cbPackageNameByUid(int32_t) { return nullptr; }
int32_t cbUidByPackageName(const char*) { return -1; }
int32_t cbStartInterfaceMonitor(int64_t serviceID) {
    // Without a live object the core gets -1, both here and in the stop callback.
    auto object = ServicePlatformInterface::current();
    return object ? object->startInterfaceMonitor(serviceID) : -1;
}
int32_t cbStopInterfaceMonitor(int64_t) {
    auto object = ServicePlatformInterface::current();
    if (!object) return -1;
    object->stopInterfaceMonitor();
    return 0;
}
int32_t cbAutoDetectInterfaceControl(int32_t) { return 0; }
void cbSendNotification(const char*) {}
const char* cbReadWifiState() { return nullptr; }
void cbClearDnsCache() {}

}  // namespace

ServicePlatformInterface::ServicePlatformInterface(platform::netext::TunnelProvider* provider,
                                                   platform::PathMonitorFactory pathMonitors)
    : provider_(provider), pathMonitors_(std::move(pathMonitors)) {
    struct_.underNetworkExtension = 1;
    struct_.includeAllNetworks = 0;
    struct_.useProcFS = 0;
    struct_.usePlatformAutoDetectInterfaceControl = 1;
    struct_.writeLog = cbWriteLog;
    struct_.findConnectionOwner = cbFindConnectionOwner;
    struct_.packageNameByUid = cbPackageNameByUid;
    struct_.uidByPackageName = cbUidByPackageName;
    struct_.startInterfaceMonitor = cbStartInterfaceMonitor;
    struct_.stopInterfaceMonitor = cbStopInterfaceMonitor;
    struct_.autoDetectInterfaceControl = cbAutoDetectInterfaceControl;
    struct_.sendNotification = cbSendNotification;
    struct_.readWifiState = cbReadWifiState;
    struct_.clearDnsCache = cbClearDnsCache;
    struct_.getInterfaces = nullptr;
}

// The object is registered after construction because the weak reference needs the owning
// shared_ptr. A later create() replaces the entry, and callbacks then reach the newer object.
std::shared_ptr<ServicePlatformInterface> ServicePlatformInterface::create(
    platform::netext::TunnelProvider* provider, platform::PathMonitorFactory pathMonitors) {
    std::shared_ptr<ServicePlatformInterface> object(
        new ServicePlatformInterface(provider, std::move(pathMonitors)));
    std::lock_guard lock(currentMutex());
    currentObject() = object;
    return object;
}

std::shared_ptr<ServicePlatformInterface> ServicePlatformInterface::current() {
    std::lock_guard lock(currentMutex());
    return currentObject().lock();
}

// The monitor's handler holds a plain pointer to this object, so the monitor must be cancelled
// before the members go. After an earlier stop this does nothing.
ServicePlatformInterface::~ServicePlatformInterface() { stopInterfaceMonitor(); }

platform::netext::TunnelProvider* ServicePlatformInterface::provider() const {
    std::lock_guard lock(mutex_);
    return provider_;
}

void ServicePlatformInterface::detachProvider() {
    std::lock_guard lock(mutex_);
    provider_ = nullptr;
}

// Trimming comes before the level test, so an indented DEBUG line is dropped too. The provider is
// checked for each piece: once it is detached, the rest of the text is discarded.
void ServicePlatformInterface::writeLog(std::string_view text) {
    for (std::string_view piece : splitLines(text)) {
        piece = trimmed(piece);
        if (piece.empty()) continue;
        if (!provider()) return;
        if (PacketTunnelProvider::isVerboseEngineLine(piece)) continue;
        FileLogger::log("I", piece);
    }
}

std::int32_t ServicePlatformInterface::startInterfaceMonitor(std::int64_t serviceID) {
    auto monitor = pathMonitors_ ? pathMonitors_() : nullptr;
    std::unique_ptr<platform::PathMonitor> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(nwMonitor_, nullptr);
    }
    // Two monitors would report to the core side by side; the older one goes first.
    if (previous) previous->cancel();
    // Without a monitor the call still reports success, and the previous monitor is already
    // cancelled by then.
    if (!monitor) return 0;
    // The monitor is cancelled before this object goes, so the handler may hold it plainly.
    monitor->start(
        [this, serviceID](const platform::NetworkPath& path) { pushDefaultInterface(serviceID, path); });
    std::unique_ptr<platform::PathMonitor> raced;
    {
        std::lock_guard lock(mutex_);
        // The lock was released while the monitor started, so another call may have stored its own
        // in between. The exchange keeps ours and hands back that other one to be cancelled.
        raced = std::exchange(nwMonitor_, std::move(monitor));
    }
    if (raced) raced->cancel();
    return 0;
}

void ServicePlatformInterface::stopInterfaceMonitor() {
    std::unique_ptr<platform::PathMonitor> monitor;
    {
        std::lock_guard lock(mutex_);
        monitor = std::exchange(nwMonitor_, nullptr);
    }
    // Outside the lock: a delivery in flight may still be running the handler.
    if (monitor) monitor->cancel();
}

// An unsatisfied path is reported with index -1. For other states the first listed interface
// counts as the default; with an empty list no update is sent.
void ServicePlatformInterface::pushDefaultInterface(std::int64_t serviceID,
                                                    const platform::NetworkPath& path) {
    if (path.status == platform::PathStatus::Unsatisfied) {
        LibostrelUpdateDefaultInterface(serviceID, "", -1, false, false);
        return;
    }
    if (path.availableInterfaces.empty()) return;
    const auto& first = path.availableInterfaces.front();
    LibostrelUpdateDefaultInterface(serviceID, first.name.c_str(), static_cast<std::int32_t>(first.index),
                                    path.isExpensive, path.isConstrained);
}

std::int32_t ServicePlatformInterface::setUpTunnel(const std::string& tunnelOptionsJson) {
    // The pointer is copied and the lock released, because applying the settings blocks and
    // writeLog needs the same mutex. The provider joins its start thread before it detaches, so
    // the pointer holds for this call.
    platform::netext::TunnelProvider* const tunnel = provider();
    if (!tunnel) {
        FileLogger::log("E", "setUpTunnel: provider gone");
        return -1;
    }
    auto parsed = base::parseJson(tunnelOptionsJson);
    if (!parsed) {
        serviceFileLog("setUpTunnel: json parse failed: " + parsed.error());
        return -1;
    }
    if (!parsed->is_object()) {
        serviceFileLog("setUpTunnel: json root not object");
        return -1;
    }
    const auto settings = networkSettingsFromOptions(*parsed);
    serviceFileLog(applyingSettingsLine(settings));
    if (auto error = tunnel->applyTunnelNetworkSettings(settings)) {
        serviceFileLog("setUpTunnel: setTunnelNetworkSettings failed: " + error->description);
        return -1;
    }
    // The descriptor is asked for only after the settings were applied. The provider's own answer
    // comes first, 0 included; the scan is the fallback for a negative one.
    if (const int fd = tunnel->tunnelFileDescriptor(); fd >= 0) {
        serviceFileLog("setUpTunnel: kvc fd=" + std::to_string(fd));
        return fd;
    }
    const int scanned = findTunnelFileDescriptor();
    if (scanned < 0) {
        serviceFileLog("setUpTunnel: no tunnel fd via KVC or scan");
        return -1;
    }
    serviceFileLog("setUpTunnel: scanned fd=" + std::to_string(scanned));
    return scanned;
}

}  // namespace extension
