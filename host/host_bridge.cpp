/*
 * Answers App's method calls and keeps the profile, the status events and the log relay in step.
 * The constructor builds and connects the parts, setup opens the channels and begins the first
 * profile lookup, and the destructor takes the parts down in a fixed order. Work that needs the
 * profile list runs in coroutines that may outlive the bridge, so they check for it after their
 * wait. Once a lookup has adopted a profile, the stream is pointed at its connection, and requests
 * for a status come back through sendStatusUpdate.
 */
#include "host/host_bridge.h"

#include <QPointer>

#include "base/async.h"
#include "base/log.h"
#include "host/log_relay.h"
#include "host/start_queue.h"
#include "host/status_stream.h"
#include "host/status_text.h"
#include "host/vpn_profile.h"
#include "platform/prefs/data_root.h"

namespace host {

using namespace platform::toolkit;
using platform::netext::VpnStatus;

namespace {

constexpr const char* kHostBridgeTag = "HostBridge";

}  // namespace

HostBridge::HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels,
                       QObject* parent)
    : HostBridge(std::move(bundle), std::move(tunnels), Desktop::system(), parent) {}

HostBridge::HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels,
                       Desktop desktop, QObject* parent)
    : QObject(parent),
      bundle_(std::move(bundle)),
      tunnels_(std::move(tunnels)),
      packaging_(Packaging::of(bundle_)),
      config_(packaging_.appGroupId) {
    // vpnDisplayName reads bundle_ and packaging_, which are initialised by now because they are
    // declared before the parts. The profile is made ahead of the log relay and the start queue,
    // since both are built from it.
    profile_ = std::make_unique<VpnProfile>(tunnels_, packaging_.providerBundleId, vpnDisplayName());
    stream_ = std::make_unique<StatusStream>(tunnels_);
    if (packaging_.systemExtension)
        logRelay_ = std::make_unique<LogRelay>(tunnels_, *profile_, packaging_.appGroupId);
    activation_ = std::make_unique<SysextActivation>(
        bundle_, packaging_.systemExtension, SysextActivation::Names{vpnDisplayName(), sysexDisplayName()},
        std::move(desktop));
    starts_ = std::make_unique<StartQueue>(
        StartQueue::Parts{tunnels_, *activation_, *profile_, config_, packaging_.systemExtension});

    // The stream only asks for a status; the bridge looks it up, because it holds both the profile
    // and the tunnel service.
    connect(stream_.get(), &StatusStream::statusWanted, this, &HostBridge::sendStatusUpdate);
    connect(starts_.get(), &StartQueue::profileReady, this, &HostBridge::observeVPNStatus);
    connect(profile_.get(), &VpnProfile::vanished, this, [this] {
        if (stream_->removeObserver()) base::logInfo(kHostBridgeTag, "Removing status observer");
    });
}

HostBridge::~HostBridge() {
    // The observer goes first, so that a status change does not reach sendStatusUpdate while the
    // parts it uses are being taken down.
    stream_->removeObserver();
    // The starts still waiting are answered before the parts they wait on go.
    starts_.reset();
    activation_.reset();
    // Calls after the bridge is gone get the empty answer (not implemented).
    if (methodChannel_) methodChannel_->setMethodCallHandler({});
    stream_.reset();
}

std::string HostBridge::vpnDisplayName() const {
    // The bundle's own name counts only in the system-extension packaging; an absent or empty one
    // falls through to the fixed name.
    if (packaging_.systemExtension && bundle_.displayName && !bundle_.displayName->empty())
        return *bundle_.displayName;
    return "Kestrune";
}

std::string HostBridge::sysexDisplayName() const {
    if (bundle_.extensionDisplayName && !bundle_.extensionDisplayName->empty())
        return *bundle_.extensionDisplayName;
    // With no names in the bundle this gives "Kestrune Tunnel".
    return vpnDisplayName() + " Tunnel";
}

const std::optional<platform::netext::Profile>& HostBridge::vpnManager() const { return profile_->current(); }

void HostBridge::setup(BinaryMessenger& messenger) {
    methodChannel_.emplace(&messenger, channelName_);
    stream_->open(messenger);
    // The pointer turns null when the bridge is destroyed, so a handler that still runs afterwards
    // answers without touching it.
    QPointer<HostBridge> self(this);
    methodChannel_->setMethodCallHandler([self](const MethodCall& call, MethodResult result) {
        if (!self) return result.notImplemented();
        self->handleCoreMethodCall(call, std::move(result));
    });
    // Nothing waits for this lookup. A stopOstrel call that arrives before it has adopted a
    // profile is answered with NO_MANAGER.
    base::spawn(initializeExistingManager(), kHostBridgeTag);
    activation_->activateIfActivatedBefore();
}

void HostBridge::handleCoreMethodCall(const MethodCall& call, MethodResult result) {
    const std::string& m = call.method;
    // Both permission calls are answered with true at once; nothing is asked of the user or the
    // system here.
    if (m == "checkOstrelPermission" || m == "requestOstrelPermission") return result.success(true);
    if (m == "startOstrel") {
        // Arguments that are no map, a missing "config" and a value that is no text all end in
        // INVALID_ARGS. An empty text is still a text and goes on to startVPN.
        const EncodableValue* config =
            call.arguments.is<EncodableMap>() ? call.arguments.find("config") : nullptr;
        const std::string* text = config ? config->getIf<std::string>() : nullptr;
        if (!text) return result.error("INVALID_ARGS", "Configuration is required");
        return starts_->startVPN(*text, std::move(result));
    }
    if (m == "stopOstrel") return stopVPN(result);
    if (m == "getOstrelStatus") return base::spawn(getStatus(std::move(result)), kHostBridgeTag);
    if (m == "getLogFilePath") return getLogFilePath(result);
    if (m == "getRuleSetDir") return getRuleSetDir(result);
    if (m == "getDistributionChannel") return result.success(packaging_.distributionChannel());
    // selectOutbound included: the host has no way to carry that choice to the tunnel.
    result.notImplemented();
}

void HostBridge::stopVPN(const MethodResult& result) {
    const auto& profile = profile_->current();
    if (!profile) return result.error("NO_MANAGER", "Ostrel manager not initialized");
    // The stop goes on in the system; the status events report it.
    tunnels_->stopTunnel(profile->id);
    result.success(true);
}

std::optional<std::filesystem::path> HostBridge::container() const {
    auto path = platform::containerPath(packaging_.appGroupId);
    if (!path) return std::nullopt;
    return path.value();
}

void HostBridge::getLogFilePath(const MethodResult& result) const {
    const auto dir = container();
    if (!dir) return result.error("NO_APP_GROUP", "Failed to get App Group container");
    result.success((*dir / "debug.log").string());
}

void HostBridge::getRuleSetDir(const MethodResult& result) const {
    const auto dir = container();
    // Unlike in getLogFilePath, a missing container is not an error here: the caller gets a
    // success without a value, the same answer as when the folder cannot be made.
    if (!dir) return result.success();
    const auto rules = *dir / "working" / "rules";
    auto made = platform::makePrivateFolder(rules);
    if (!made) {
        base::logError(kHostBridgeTag,
                       "getRuleSetDir: failed to create " + rules.string() + ": " + made.error());
        return result.success();
    }
    result.success(rules.string());
}

QCoro::Task<void> HostBridge::initializeExistingManager() {
    QPointer<HostBridge> self(this);
    // The local copy keeps the service alive through the wait, even if the bridge and its own
    // pointer go meanwhile.
    auto tunnels = tunnels_;
    auto loaded = co_await tunnels->loadAllProfiles();
    // The bridge may have been destroyed during the wait, so no member may be used before this
    // check.
    if (!self) co_return;
    if (!loaded.ok()) {
        base::logError(kHostBridgeTag,
                       "Error loading service configurations at startup: " + loaded.error->description);
        co_return;
    }
    auto found = profile_->firstMatching(*loaded.value);
    // Finding nothing leaves the current profile as it is, whereas getStatus adopts an empty
    // result too.
    if (!found) {
        base::logInfo(kHostBridgeTag, "No existing service configuration found at startup");
        co_return;
    }
    base::logInfo(kHostBridgeTag, "Found existing service configuration at startup, syncing status");
    // Adopting comes first because both calls after it work on the profile's current value.
    profile_->adopt(std::move(found));
    observeVPNStatus();
    sendStatusUpdate();
}

QCoro::Task<void> HostBridge::getStatus(MethodResult result) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    auto loaded = co_await tunnels->loadAllProfiles();
    if (!self) {
        // Each path that cannot learn a status answers "STOPPED" rather than an error, so the
        // caller gets exactly one answer either way.
        result.success("STOPPED");
        co_return;
    }
    if (!loaded.ok()) {
        base::logError(kHostBridgeTag, "Error loading preferences for status: " + loaded.error->description);
        result.success("STOPPED");
        co_return;
    }
    auto found = profile_->firstMatching(*loaded.value);
    // An empty result is adopted on purpose of the order below: the observation is then set for no
    // profile, and the check after it answers "STOPPED".
    profile_->adopt(std::move(found));
    observeVPNStatus();
    if (!vpnManager()) {
        result.success("STOPPED");
        co_return;
    }
    const VpnStatus status = tunnels_->status(vpnManager()->id);
    config_.validateAndClearStaleStatus(status);
    sendStatusUpdate();
    // The status is asked for again instead of reusing the value above, so the answer reflects a
    // change that came in between.
    result.success(statusQueryText(tunnels_->status(vpnManager()->id)));
}

void HostBridge::observeVPNStatus() { stream_->observeVPNStatus(profile_->current()); }

void HostBridge::sendStatusUpdate() {
    const auto& profile = profile_->current();
    // Without a profile neither the log relay nor the stream is told anything.
    if (!profile) return;
    const VpnStatus status = tunnels_->status(profile->id);
    // Status changes while nobody listens still reach the log relay.
    if (logRelay_) logRelay_->updateLogRelay(status);
    stream_->send(status);
}

}  // namespace host
