// The system VPN profile of HostBridge: before every start it is found and
// refreshed, or leftovers are removed and it is made anew, always carrying the
// current hand-off record.
#include "host/host_bridge.h"

#include "base/async.h"
#include "base/log.h"
#include "host/shared_defaults.h"

#include <QPointer>

namespace host {

using platform::netext::Outcome;
using platform::netext::Profile;
using platform::netext::TunnelProviderProtocol;

namespace {

constexpr const char* kTag = "HostBridge";
constexpr const char* kServerAddress = "Kestrune";
// The system needs a moment to tear down the connection of a profile the user deleted.
constexpr base::Millis kDeletedProfilePause{500};

platform::netext::Error bridgeGone() { return {"com.dravick.kestrune", -1, "Bridge deallocated"}; }

// Characters, not bytes: the log shows how long the text is, never what it holds.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::optional<base::Json> HostBridge::makeHandoff(const std::string& config) const {
    // The record travels with the start and the profile; it needs no container of ours.
    if (!packaging().systemExtension) return std::nullopt;
    return base::Json{{"config", config}};
}

QCoro::Task<std::optional<platform::netext::Error>> HostBridge::ensureServiceManager() {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    std::optional<Profile> found;
    Outcome<Profile> refreshed;
    Outcome<Profile> saved;
    std::optional<Error> outcome;

    auto loaded = co_await tunnels->loadAllProfiles();
    if (!self) co_return bridgeGone();
    if (!loaded.ok()) {
        base::logError("", "Error loading service manager: " + loaded.error->description);
        co_return loaded.error;
    }
    base::logInfo(kTag, "Found " + std::to_string(loaded.value->size()) + " VPN configuration(s)");
    for (const auto& p : *loaded.value) {
        if (!p.protocol) continue;
        const std::string& id = p.protocol->providerBundleIdentifier;
        base::logInfo(kTag, "- Bundle ID: " + (id.empty() ? std::string("nil") : id));
    }

    found = firstMatching(*loaded.value);
    if (found) {
        base::logInfo(kTag, "Found existing configuration, refreshing with loadFromPreferences");
        refreshed = co_await tunnels->loadProfile(found->id);
        if (!self) co_return bridgeGone();
        if (refreshed.ok()) {
            Profile profile = *refreshed.value;
            profile.enabled = true;
            profile.localizedDescription = vpnDisplayName();
            if (!profile.protocol)
                profile.protocol = TunnelProviderProtocol{packaging().providerBundleId, kServerAddress, nullptr};
            profile.protocol->serverAddress = kServerAddress;
            // Without a record the one the system keeps stays as it is.
            if (pendingHandoff_) profile.protocol->providerConfiguration = *pendingHandoff_;
            saved = co_await tunnels->saveProfile(std::move(profile));
            if (!self) co_return bridgeGone();
            if (saved.ok()) {
                adopt(std::move(saved.value));
                base::logInfo(kTag, "Existing configuration refreshed and ready");
                co_return std::nullopt;
            }
            base::logError(kTag, "Error saving refreshed configuration: " + saved.error->description);
        } else {
            base::logError(kTag, "Error refreshing configuration: " + refreshed.error->description);
        }
        base::logInfo(kTag, "Falling back to creating fresh configuration");
        outcome = co_await createServiceManager();
        co_return outcome;
    }

    if (vpnManager_) {
        // The profile we used is gone: the user deleted it in System Settings.
        base::logInfo(kTag, "Configuration was manually deleted, cleaning up cache");
        base::logInfo(kTag, "Stopping VPN connection (current status: " +
                                std::to_string(static_cast<int>(tunnels->status(vpnManager_->id))) + ")");
        tunnels->stopTunnel(vpnManager_->id);
        if (statusObserver_) {
            base::logInfo(kTag, "Removing status observer");
            QObject::disconnect(statusObserver_);
            statusObserver_ = {};
        }
        adopt(std::nullopt);
        base::logInfo(kTag, "Waiting for system VPN state cleanup...");
        co_await base::sleepFor(kDeletedProfilePause);
        if (!self) co_return bridgeGone();
    }
    outcome = co_await proceedWithManagerCleanupAndCreation(std::move(*loaded.value));
    co_return outcome;
}

QCoro::Task<std::optional<platform::netext::Error>> HostBridge::proceedWithManagerCleanupAndCreation(
    std::vector<Profile> managers) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    std::vector<base::Shared<std::optional<Error>>> removals;
    std::optional<Error> outcome;

    if (managers.empty()) {
        base::logInfo(kTag, "No existing configurations found, creating new one");
    } else {
        base::logInfo(kTag, "Found " + std::to_string(managers.size()) + " leftover VPN configuration(s), removing them");
        // All at once; the creation waits for every answer.
        for (const auto& p : managers) removals.emplace_back(tunnels->removeProfile(p.id));
        for (const auto& removal : removals) {
            const std::optional<Error> removed = co_await removal;
            if (removed) base::logError(kTag, "Error removing old configuration: " + removed->description);
        }
        if (!self) co_return bridgeGone();
        base::logInfo(kTag, "All old configurations removed, creating fresh one");
    }
    outcome = co_await createServiceManager();
    co_return outcome;
}

QCoro::Task<std::optional<platform::netext::Error>> HostBridge::createServiceManager() {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    Profile profile;
    profile.localizedDescription = vpnDisplayName();
    profile.enabled = true;
    profile.protocol = TunnelProviderProtocol{packaging().providerBundleId, kServerAddress,
                                              pendingHandoff_ ? *pendingHandoff_ : base::Json(nullptr)};

    auto saved = co_await tunnels->saveProfile(std::move(profile));
    if (!self) co_return bridgeGone();
    if (!saved.ok()) {
        base::logError(kTag, "Error saving Service manager: " + saved.error->description);
        co_return saved.error;
    }
    base::logInfo(kTag, "Manager saved, reloading to get system-assigned instance");
    auto reloaded = co_await tunnels->loadProfile(saved.value->id);
    if (!self) co_return bridgeGone();
    if (!reloaded.ok()) {
        base::logError(kTag, "Error reloading manager: " + reloaded.error->description);
        co_return reloaded.error;
    }
    adopt(std::move(reloaded.value));
    base::logInfo(kTag, "Manager successfully created and ready");
    co_return std::nullopt;
}

void HostBridge::storeConfiguration(const std::string& config) {
    auto defaults = openSharedDefaults(packaging().appGroupId);
    if (!defaults) return;
    if (auto written = defaults->setText(kConfigKey, config); !written) {
        base::logError(kTag, "cannot save the configuration: " + written.error());
        return;
    }
    base::logInfo(kTag, "Saved config to UserDefaults, length: " + std::to_string(characterCount(config)));
}

void HostBridge::storeStoppedStatus() {
    auto defaults = openSharedDefaults(packaging().appGroupId);
    if (!defaults) return;
    if (auto written = defaults->setText(kStatusKey, "STOPPED"); !written)
        base::logError(kTag, "cannot store the status: " + written.error());
}

}  // namespace host
