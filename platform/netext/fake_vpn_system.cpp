/*
 * Keeps profiles and statuses in memory and plays the connection life cycle on them, recording
 * starts, stops and messages for a test to inspect. Changes to an existing profile's status go
 * through change(), which notifies only when the value differs. Delayed steps are queued with
 * later() and check the status again when they run, because a stop, an ending or a removal may
 * have come first. There is no lock, so the calls belong on the object's own thread.
 */
#include "platform/netext/fake_vpn_system.h"

#include <QMetaObject>

namespace platform::netext {

void FakeVpnSystem::failNext(FakeOperation op, Error error) { failures_[op].push_back(std::move(error)); }

std::optional<Error> FakeVpnSystem::takeFailure(FakeOperation op) {
    // Each operation has its own queue, and its failures are used up in the order they were added.
    auto& list = failures_[op];
    if (list.empty()) return std::nullopt;
    Error e = list.front();
    list.erase(list.begin());
    return e;
}

void FakeVpnSystem::later(std::function<void()> step) {
    // Passing this as the context makes Qt drop the step if the system is destroyed first, so the
    // captured pointer is never used too late.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void FakeVpnSystem::change(const std::string& profileId, VpnStatus status) {
    if (statuses_[profileId] == status) return;
    // Stored before the signal, so a slot that asks for the status already gets the new one.
    statuses_[profileId] = status;
    emit statusChanged(QString::fromStdString(profileId));
}

VpnStatus FakeVpnSystem::status(const std::string& profileId) const {
    // The profile list decides first; without a profile, an entry in statuses_ does not count.
    if (!find(profileId)) return VpnStatus::Invalid;
    auto it = statuses_.find(profileId);
    return it == statuses_.end() ? VpnStatus::Disconnected : it->second;
}

bool FakeVpnSystem::running(const std::string& profileId) const {
    const VpnStatus s = status(profileId);
    return s != VpnStatus::Invalid && s != VpnStatus::Disconnected;
}

const Profile* FakeVpnSystem::find(const std::string& profileId) const {
    for (const auto& p : profiles_)
        if (p.id == profileId) return &p;
    return nullptr;
}

Outcome<Profile> FakeVpnSystem::save(Profile profile) {
    if (profile.id.empty()) {
        // An empty id means a new profile: the first one becomes fake-profile-1, and the returned
        // copy tells the caller.
        profile.id = "fake-profile-" + std::to_string(nextId_++);
        profiles_.push_back(profile);
        statuses_[profile.id] = VpnStatus::Disconnected;
        return Outcome<Profile>::success(profile);
    }
    for (auto& p : profiles_) {
        if (p.id != profile.id) continue;
        p = profile;
        return Outcome<Profile>::success(profile);
    }
    // An id that is not in the list is refused, so saving cannot bring a removed profile back.
    return Outcome<Profile>::failure(serviceError(kConfigurationUnknown, "The configuration was removed"));
}

void FakeVpnSystem::remove(const std::string& profileId) {
    // Asked before the erase, since running() is false once the profile is gone.
    if (running(profileId)) stops_.push_back({profileId, StopReason::ConfigurationRemoved});
    std::erase_if(profiles_, [&](const Profile& p) { return p.id == profileId; });
    change(profileId, VpnStatus::Invalid);
}

std::optional<Error> FakeVpnSystem::start(const std::string& profileId, base::Json options) {
    const Profile* profile = find(profileId);
    if (!profile) return serviceError(kConfigurationUnknown, "The configuration was removed");
    if (!profile->enabled) return serviceError(kConfigurationDisabled, "The configuration is not enabled");
    // Starting a running tunnel succeeds without a second record or notification.
    if (running(profileId)) return std::nullopt;
    // The profile is copied before change() emits, because a slot that saves or removes profiles
    // could invalidate the pointer.
    starts_.push_back({profileId, std::move(options), *profile});
    lastErrors_[profileId].reset();
    change(profileId, VpnStatus::Connecting);
    if (autoConnect_) {
        // Copied now, so a new script set before the queued step runs affects only later starts.
        auto outcome = startOutcome_;
        later([this, profileId, outcome] { completeStart(profileId, outcome); });
    }
    return std::nullopt;
}

void FakeVpnSystem::completeStart(const std::string& profileId, std::optional<Error> error) {
    // Only a pending start can be completed; after a stop or a removal has moved the status on, a
    // late answer is ignored.
    if (status(profileId) != VpnStatus::Connecting) return;
    if (!error) {
        change(profileId, VpnStatus::Connected);
        return;
    }
    lastErrors_[profileId] = std::move(error);
    change(profileId, VpnStatus::Disconnected);
}

void FakeVpnSystem::stop(const std::string& profileId, StopReason reason) {
    if (!running(profileId) || status(profileId) == VpnStatus::Disconnecting) return;
    stops_.push_back({profileId, reason});
    // Stop is called by the host directly: its notifications come on later turns, never inside the call.
    later([this, profileId] {
        // A start and a stop in one turn still give Connecting, Connected, Disconnecting,
        // Disconnected, as the queue keeps its order. If the start was scripted to fail, the
        // tunnel is already down here and nothing more happens.
        if (!running(profileId)) return;
        change(profileId, VpnStatus::Disconnecting);
        later([this, profileId] {
            if (status(profileId) == VpnStatus::Disconnecting) change(profileId, VpnStatus::Disconnected);
        });
    });
}

void FakeVpnSystem::endTunnel(const std::string& profileId, std::optional<Error> error) {
    if (!running(profileId)) return;
    // Set before the notification, so a slot reacting to Disconnected can read the reason; nullopt
    // clears an earlier one.
    lastErrors_[profileId] = std::move(error);
    change(profileId, VpnStatus::Disconnected);
}

void FakeVpnSystem::setStatus(const std::string& profileId, VpnStatus status) { change(profileId, status); }

Outcome<std::optional<std::string>> FakeVpnSystem::message(const std::string& profileId,
                                                           const std::string& bytes) {
    if (!running(profileId))
        return Outcome<std::optional<std::string>>::failure(
            serviceError(kNotRunning, "The tunnel is not running"));
    // Recorded before the handler runs, so a message without a handler or a reply is still listed.
    messages_.emplace_back(profileId, bytes);
    std::optional<std::string> reply = messageHandler_ ? messageHandler_(profileId, bytes) : std::nullopt;
    return Outcome<std::optional<std::string>>::success(std::move(reply));
}

std::optional<Error> FakeVpnSystem::lastError(const std::string& profileId) const {
    auto it = lastErrors_.find(profileId);
    return it == lastErrors_.end() ? std::nullopt : it->second;
}

}  // namespace platform::netext
