/*
 * Makes sure the system holds one enabled VPN profile for this host's tunnel provider and hands it
 * to adopt(). ensureServiceManager loads all profiles; a matching one is refreshed, updated and
 * saved, and if that fails a new one is created. With no match, a profile used until now is
 * stopped and given up, the loaded leftovers are removed and a new one is created. An empty result
 * means success. The steps are coroutines that may resume after the object is gone, so they check
 * for that before touching members again.
 */
#include "host/vpn_profile.h"

#include <QPointer>

#include "base/async.h"
#include "base/log.h"

namespace host {

using platform::netext::Outcome;
using platform::netext::Profile;
using platform::netext::TunnelProviderProtocol;

namespace {

constexpr const char* kTag = "HostBridge";
constexpr const char* kServerAddress = "Kestrune";
// The system needs a moment to tear down the connection of a profile the user deleted.
constexpr base::Millis kDeletedProfilePause{500};

// The answer when the object went away during a wait; a free function, as no member can be used by
// then.
platform::netext::Error bridgeGone() { return {"com.dravick.kestrune", -1, "Bridge deallocated"}; }

}  // namespace

VpnProfile::VpnProfile(std::shared_ptr<platform::netext::TunnelService> tunnels, std::string providerBundleId,
                       std::string displayName, QObject* parent)
    : QObject(parent),
      tunnels_(std::move(tunnels)),
      providerBundleId_(std::move(providerBundleId)),
      displayName_(std::move(displayName)) {}

bool VpnProfile::matches(const Profile& profile) const {
    // A profile without a protocol never matches, so it counts as a leftover when no other profile
    // matches.
    return profile.protocol && profile.protocol->providerBundleIdentifier == providerBundleId_;
}

std::optional<Profile> VpnProfile::firstMatching(const std::vector<Profile>& profiles) const {
    // The first match wins: with the providers other, ours, ours the second profile is returned
    // and the third is not looked at.
    for (const auto& p : profiles)
        if (matches(p)) return p;
    return std::nullopt;
}

QCoro::Task<std::optional<platform::netext::Error>> VpnProfile::ensureServiceManager(
    std::optional<base::Json> handoff) {
    // Becomes null when the object is destroyed during a wait; test it after a co_await before any
    // member is used.
    QPointer<VpnProfile> self(this);
    // A copy of the shared pointer keeps the service alive across the waits, even if this object
    // goes.
    auto tunnels = tunnels_;
    std::optional<Profile> found;
    Outcome<Profile> refreshed;
    Outcome<Profile> saved;
    std::optional<Error> outcome;

    auto loaded = co_await tunnels->loadAllProfiles();
    if (!self) co_return bridgeGone();
    // Without the list it is unknown whether a profile exists, so the error is returned and
    // nothing is created, which could make a second one.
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
            // The changes go into the copy just loaded by id, so what is not set below is saved
            // back as the system holds it.
            Profile profile = *refreshed.value;
            profile.enabled = true;
            profile.localizedDescription = displayName_;
            // The match was made on the listed copy; the refreshed one may come without a protocol
            // and then gets a new one, with no configuration until the record is filled in below.
            if (!profile.protocol)
                profile.protocol = TunnelProviderProtocol{providerBundleId_, kServerAddress, nullptr};
            profile.protocol->serverAddress = kServerAddress;
            // Without a record the one the system keeps stays as it is.
            if (handoff) profile.protocol->providerConfiguration = *handoff;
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
        // Reached when either the refresh or the save failed; those errors are only logged, and
        // the result of the creation is the answer. The record was copied into the first attempt,
        // not moved, so it is still whole here.
        outcome = co_await createServiceManager(std::move(handoff));
        co_return outcome;
    }

    // On a first run no profile has been adopted, so there is nothing to stop and no pause to wait
    // out.
    if (current_) {
        // The profile we used is gone: the user deleted it in System Settings.
        base::logInfo(kTag, "Configuration was manually deleted, cleaning up cache");
        base::logInfo(kTag, "Stopping VPN connection (current status: " +
                                std::to_string(static_cast<int>(tunnels->status(current_->id))) + ")");
        // Stopping needs the old id, so it comes before adopt(std::nullopt) gives the profile up.
        tunnels->stopTunnel(current_->id);
        emit vanished();
        adopt(std::nullopt);
        base::logInfo(kTag, "Waiting for system VPN state cleanup...");
        co_await base::sleepFor(kDeletedProfilePause);
        if (!self) co_return bridgeGone();
    }
    outcome = co_await proceedWithManagerCleanupAndCreation(std::move(*loaded.value), std::move(handoff));
    co_return outcome;
}

// Expects a list in which no profile matched: everything in it is removed, so a matching profile
// passed in would be lost too.
QCoro::Task<std::optional<platform::netext::Error>> VpnProfile::proceedWithManagerCleanupAndCreation(
    std::vector<Profile> managers, std::optional<base::Json> handoff) {
    QPointer<VpnProfile> self(this);
    auto tunnels = tunnels_;
    std::vector<base::Shared<std::optional<Error>>> removals;
    std::optional<Error> outcome;

    if (managers.empty()) {
        base::logInfo(kTag, "No existing configurations found, creating new one");
    } else {
        base::logInfo(kTag, "Found " + std::to_string(managers.size()) +
                                " leftover VPN configuration(s), removing them");
        // All at once; the creation waits for every answer.
        for (const auto& p : managers) removals.emplace_back(tunnels->removeProfile(p.id));
        for (const auto& removal : removals) {
            const std::optional<Error> removed = co_await removal;
            // A failed removal is logged and does not hold up the creation.
            if (removed) base::logError(kTag, "Error removing old configuration: " + removed->description);
        }
        // The loop above uses only locals, so one check after the last answer is enough before the
        // members are needed again.
        if (!self) co_return bridgeGone();
        base::logInfo(kTag, "All old configurations removed, creating fresh one");
    }
    outcome = co_await createServiceManager(std::move(handoff));
    co_return outcome;
}

QCoro::Task<std::optional<platform::netext::Error>> VpnProfile::createServiceManager(
    std::optional<base::Json> handoff) {
    QPointer<VpnProfile> self(this);
    auto tunnels = tunnels_;
    Profile profile;
    profile.localizedDescription = displayName_;
    profile.enabled = true;
    // Without a record the new profile starts with a null configuration, unlike a refreshed one,
    // which keeps what was stored.
    profile.protocol =
        TunnelProviderProtocol{providerBundleId_, kServerAddress, handoff ? *handoff : base::Json(nullptr)};

    auto saved = co_await tunnels->saveProfile(std::move(profile));
    if (!self) co_return bridgeGone();
    if (!saved.ok()) {
        base::logError(kTag, "Error saving Service manager: " + saved.error->description);
        co_return saved.error;
    }
    base::logInfo(kTag, "Manager saved, reloading to get system-assigned instance");
    auto reloaded = co_await tunnels->loadProfile(saved.value->id);
    if (!self) co_return bridgeGone();
    // The profile is already saved at this point but is not adopted; a later ensureServiceManager
    // can find it by its provider and take the refresh path.
    if (!reloaded.ok()) {
        base::logError(kTag, "Error reloading manager: " + reloaded.error->description);
        co_return reloaded.error;
    }
    // Adopted only after the reload, so the profile in use is the one the system returned and not
    // the one built here.
    adopt(std::move(reloaded.value));
    base::logInfo(kTag, "Manager successfully created and ready");
    co_return std::nullopt;
}

}  // namespace host
