/*
 * Forwards one host's calls to the shared system and wraps the answers as coroutine results. The
 * asynchronous calls follow one path: wait a turn, take a scripted failure if there is one, and
 * only then touch the system. Reading a status and stopping a tunnel go straight through without
 * that wait.
 */
#include "platform/netext/fake_tunnel_service.h"

#include "platform/netext/promise.h"

namespace platform::netext {

// Each call answers on a later turn of the event loop, as the real service does;
// the system is shared, so each call keeps it alive across that turn.

FakeTunnelService::FakeTunnelService(std::shared_ptr<FakeVpnSystem> system, QObject* parent)
    : TunnelService(parent), system_(std::move(system)) {
    // The system's notifications reach every host connected to it, so a change made through one
    // view is also seen by the others.
    connect(system_.get(), &FakeVpnSystem::statusChanged, this, &TunnelService::statusDidChange);
}

QCoro::Task<Outcome<std::vector<Profile>>> FakeTunnelService::loadAllProfiles() {
    // The local pointer lives in the coroutine frame and this is not used after the wait, so the
    // view itself may be gone by then.
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::LoadAll))
        co_return Outcome<std::vector<Profile>>::failure(*e);
    co_return Outcome<std::vector<Profile>>::success(system->profiles());
}

// The id is taken by value because the coroutine outlives the caller's expression; a reference
// could dangle after the wait.
QCoro::Task<Outcome<Profile>> FakeTunnelService::loadProfile(std::string profileId) {
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::Load)) co_return Outcome<Profile>::failure(*e);
    // The pointer leads into the system's own list, so the profile is copied out at once, with no
    // wait in between.
    if (const Profile* p = system->find(profileId)) co_return Outcome<Profile>::success(*p);
    co_return Outcome<Profile>::failure(serviceError(kConfigurationUnknown, "The configuration was removed"));
}

QCoro::Task<Outcome<Profile>> FakeTunnelService::saveProfile(Profile profile) {
    auto system = system_;
    co_await nextTurn();
    // A scripted failure returns before the save, so the stored profiles stay as they were.
    if (auto e = system->takeFailure(FakeOperation::Save)) co_return Outcome<Profile>::failure(*e);
    co_return system->save(std::move(profile));
}

QCoro::Task<std::optional<Error>> FakeTunnelService::removeProfile(std::string profileId) {
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::Remove)) co_return e;
    // Looked up after the wait, so a profile that another host removed in the meantime is reported
    // as unknown.
    if (!system->find(profileId))
        co_return serviceError(kConfigurationUnknown, "The configuration was removed");
    system->remove(profileId);
    co_return std::nullopt;
}

VpnStatus FakeTunnelService::status(const std::string& profileId) const { return system_->status(profileId); }

QCoro::Task<std::optional<Error>> FakeTunnelService::startTunnel(std::string profileId, base::Json options) {
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::Start)) co_return e;
    co_return system->start(profileId, std::move(options));
}

void FakeTunnelService::stopTunnel(std::string profileId) {
    // Nothing is returned to the host: the end of the tunnel shows only through the status
    // notifications, which the system queues for later turns.
    system_->stop(profileId, StopReason::UserInitiated);
}

QCoro::Task<Outcome<std::optional<std::string>>> FakeTunnelService::sendProviderMessage(std::string profileId,
                                                                                        std::string message) {
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::Message))
        co_return Outcome<std::optional<std::string>>::failure(*e);
    // The system's outcome is passed on as it is: a failure when no tunnel runs, otherwise a
    // success whose reply may be empty.
    co_return system->message(profileId, message);
}

QCoro::Task<Outcome<std::optional<Error>>> FakeTunnelService::fetchLastDisconnectError(
    std::string profileId) {
    auto system = system_;
    co_await nextTurn();
    if (auto e = system->takeFailure(FakeOperation::LastError))
        co_return Outcome<std::optional<Error>>::failure(*e);
    // Success here means the question was answered; the value inside is nullopt when no disconnect
    // error is stored.
    co_return Outcome<std::optional<Error>>::success(system->lastError(profileId));
}

}  // namespace platform::netext
