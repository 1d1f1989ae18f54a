#include "host/host_bridge.h"

#include "base/async.h"
#include "base/log.h"
#include "host/shared_defaults.h"
#include "host/status_text.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"

#include <QPointer>

namespace host {

using namespace platform::toolkit;
using platform::netext::Profile;
using platform::netext::VpnStatus;

namespace {

constexpr const char* kTag = "HostBridge";

}  // namespace

HostBridge::HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, QObject* parent)
    : HostBridge(std::move(bundle), std::move(tunnels), Desktop::system(), parent) {}

HostBridge::HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, Desktop desktop,
                       QObject* parent)
    : QObject(parent), bundle_(std::move(bundle)), tunnels_(std::move(tunnels)), desktop_(std::move(desktop)) {}

HostBridge::~HostBridge() {
    QObject::disconnect(statusObserver_);
    // Starts still waiting are answered now rather than left without an answer.
    gone_ = true;
    for (auto& start : std::exchange(queuedStarts_, {})) start.result.error("NO_BRIDGE", "Bridge deallocated");
    finishSysexWaiters(std::nullopt);
    // Calls after the bridge is gone get the empty answer (not implemented).
    if (methodChannel_) methodChannel_->setMethodCallHandler({});
    if (eventChannel_) eventChannel_->clearStreamHandler();
}

const Packaging& HostBridge::packaging() const {
    if (!packaging_) packaging_ = Packaging::of(bundle_);
    return *packaging_;
}

std::string HostBridge::vpnDisplayName() const {
    if (packaging().systemExtension && bundle_.displayName && !bundle_.displayName->empty()) return *bundle_.displayName;
    return "Kestrune";
}

std::string HostBridge::sysexDisplayName() const {
    if (bundle_.extensionDisplayName && !bundle_.extensionDisplayName->empty()) return *bundle_.extensionDisplayName;
    return vpnDisplayName() + " Tunnel";
}

void HostBridge::setup(BinaryMessenger& messenger) {
    methodChannel_.emplace(&messenger, channelName_);
    eventChannel_.emplace(&messenger, eventChannelName_);
    QPointer<HostBridge> self(this);
    eventChannel_->setStreamHandler({
        .onListen = [self](const EncodableValue&, EventSink sink) -> std::optional<MethodError> {
            if (!self) return std::nullopt;
            self->eventSink_ = std::move(sink);
            self->sendStatusUpdate();
            return std::nullopt;
        },
        .onCancel = [self](const EncodableValue&) -> std::optional<MethodError> {
            if (self) self->eventSink_.reset();
            return std::nullopt;
        },
    });
    methodChannel_->setMethodCallHandler([self](const MethodCall& call, MethodResult result) {
        if (!self) return result.notImplemented();
        self->handleCoreMethodCall(call, std::move(result));
    });
    base::spawn(initializeExistingManager(), kTag);
    if (!packaging().systemExtension) return;
    auto standard = platform::defaultPreferenceStore();
    if (standard && standard.value()->getBoolean(kActivatedOnceKey).value_or(false))
        ensureSystemExtensionActivated(&HostBridge::logLaunchActivationFailure);
}

void HostBridge::handleCoreMethodCall(const MethodCall& call, MethodResult result) {
    const std::string& m = call.method;
    if (m == "checkOstrelPermission" || m == "requestOstrelPermission") return result.success(true);
    if (m == "startOstrel") {
        const EncodableValue* config = call.arguments.is<EncodableMap>() ? call.arguments.find("config") : nullptr;
        const std::string* text = config ? config->getIf<std::string>() : nullptr;
        if (!text) return result.error("INVALID_ARGS", "Configuration is required");
        return startVPN(*text, std::move(result));
    }
    if (m == "stopOstrel") return stopVPN(std::move(result));
    if (m == "getOstrelStatus") return base::spawn(getStatus(std::move(result)), kTag);
    if (m == "getLogFilePath") return getLogFilePath(std::move(result));
    if (m == "getRuleSetDir") return getRuleSetDir(std::move(result));
    if (m == "getDistributionChannel") return result.success(packaging().distributionChannel());
    // selectOutbound included: the host has no way to carry that choice to the tunnel.
    result.notImplemented();
}

std::optional<std::filesystem::path> HostBridge::container() const {
    auto path = platform::containerPath(packaging().appGroupId);
    if (!path) return std::nullopt;
    return path.value();
}

void HostBridge::getLogFilePath(MethodResult result) const {
    const auto dir = container();
    if (!dir) return result.error("NO_APP_GROUP", "Failed to get App Group container");
    result.success((*dir / "debug.log").string());
}

void HostBridge::getRuleSetDir(MethodResult result) const {
    const auto dir = container();
    if (!dir) return result.success();
    const auto rules = *dir / "working" / "rules";
    auto made = platform::makePrivateFolder(rules);
    if (!made) {
        base::logError(kTag, "getRuleSetDir: failed to create " + rules.string() + ": " + made.error());
        return result.success();
    }
    result.success(rules.string());
}

bool HostBridge::matches(const Profile& profile) const {
    return profile.protocol && profile.protocol->providerBundleIdentifier == packaging().providerBundleId;
}

std::optional<Profile> HostBridge::firstMatching(const std::vector<Profile>& profiles) const {
    for (const auto& p : profiles)
        if (matches(p)) return p;
    return std::nullopt;
}

QCoro::Task<void> HostBridge::initializeExistingManager() {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    auto loaded = co_await tunnels->loadAllProfiles();
    if (!self) co_return;
    if (!loaded.ok()) {
        base::logError(kTag, "Error loading service configurations at startup: " + loaded.error->description);
        co_return;
    }
    auto found = firstMatching(*loaded.value);
    if (!found) {
        base::logInfo(kTag, "No existing service configuration found at startup");
        co_return;
    }
    base::logInfo(kTag, "Found existing service configuration at startup, syncing status");
    adopt(std::move(found));
    observeVPNStatus();
    sendStatusUpdate();
}

QCoro::Task<void> HostBridge::getStatus(MethodResult result) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    auto loaded = co_await tunnels->loadAllProfiles();
    if (!self) {
        result.success("STOPPED");
        co_return;
    }
    if (!loaded.ok()) {
        base::logError(kTag, "Error loading preferences for status: " + loaded.error->description);
        result.success("STOPPED");
        co_return;
    }
    auto found = firstMatching(*loaded.value);
    if (!found) {
        adopt(std::nullopt);
        observeVPNStatus();
        result.success("STOPPED");
        co_return;
    }
    adopt(std::move(found));
    observeVPNStatus();
    validateAndClearStaleStatus();
    sendStatusUpdate();
    result.success(statusQueryText(tunnels_->status(vpnManager_->id)));
}

void HostBridge::adopt(std::optional<Profile> profile) { vpnManager_ = std::move(profile); }

void HostBridge::observeVPNStatus() {
    QObject::disconnect(statusObserver_);
    statusObserver_ = {};
    if (!vpnManager_) return;
    const QString id = QString::fromStdString(vpnManager_->id);
    statusObserver_ = connect(tunnels_.get(), &platform::netext::TunnelService::statusDidChange, this,
                              [this, id](const QString& profileId) {
                                  if (profileId == id) sendStatusUpdate();
                              });
}

void HostBridge::validateAndClearStaleStatus() {
    if (!vpnManager_) return;
    auto suite = openSharedDefaults(packaging().appGroupId);
    if (!suite) return;
    auto& defaults = *suite;
    const std::string text = defaults.getText(kStatusKey).value_or("STOPPED");
    const VpnStatus status = tunnels_->status(vpnManager_->id);
    const bool down = status == VpnStatus::Invalid || status == VpnStatus::Disconnected;
    if (down && (text == "STARTING" || text == "STOPPING")) {
        base::logInfo(kTag, "Clearing stale status: " + text);
        if (auto removed = defaults.remove(kStatusKey); !removed)
            base::logError(kTag, "cannot clear the stale status: " + removed.error());
    }
}

void HostBridge::sendStatusUpdate() {
    if (!vpnManager_) return;
    const VpnStatus status = tunnels_->status(vpnManager_->id);
    updateLogRelay(status);
    if (eventSink_) eventSink_->success(EncodableMap{{"type", "status"}, {"data", statusEventText(status)}});
}

}  // namespace host
