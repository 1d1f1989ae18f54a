#pragma once
// The host side of the real stand-in: talks to netextd over its Unix socket,
// starting it on demand, and keeps the status of every profile it has heard
// of from netextd's notifications.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>

#include "base/async.h"
#include "platform/netext/network_settings.h"
#include "platform/netext/service_launcher.h"
#include "platform/netext/tunnel_service.h"

namespace platform::netext {

class FrameLink;

class NetextdClient : public TunnelService {
    Q_OBJECT
public:
    struct Options {
        std::string netextdExecutable;   // default: the build's NETEXTD_EXECUTABLE
        std::string folder;              // test builds only; default: the data root's
        std::string providerExecutable;  // test builds only; default: the build's mapping
    };
    NetextdClient();
    explicit NetextdClient(Options options, QObject* parent = nullptr);
    ~NetextdClient() override;

    QCoro::Task<Outcome<std::vector<Profile>>> loadAllProfiles() override;
    QCoro::Task<Outcome<Profile>> loadProfile(std::string profileId) override;
    QCoro::Task<Outcome<Profile>> saveProfile(Profile profile) override;
    QCoro::Task<std::optional<Error>> removeProfile(std::string profileId) override;
    VpnStatus status(const std::string& profileId) const override;
    QCoro::Task<std::optional<Error>> startTunnel(std::string profileId, base::Json options) override;
    void stopTunnel(std::string profileId) override;
    QCoro::Task<Outcome<std::optional<std::string>>> sendProviderMessage(std::string profileId,
                                                                         std::string message) override;
    QCoro::Task<Outcome<std::optional<Error>>> fetchLastDisconnectError(std::string profileId) override;

    // Diagnostics for tests and the development run, beyond what hosts use:
    // the settings the profile's latest tunnel applied, and the system's sleep
    // and wake, which netextd passes to every running provider.
    QCoro::Task<Outcome<std::optional<TunnelNetworkSettings>>> appliedNetworkSettings(std::string profileId);
    QCoro::Task<std::optional<Error>> systemSleep();
    QCoro::Task<std::optional<Error>> systemWake();

    // The pid of the netextd this client is connected to (0 when not connected).
    pid_t servicePid() const { return servicePid_; }
    const std::string& folder() const { return folder_; }

private:
    QCoro::Task<std::optional<Error>> ensureConnected();
    QCoro::Task<std::optional<Error>> connectToService();
    std::optional<Error> attach();
    QCoro::Task<Outcome<base::Json>> request(base::Json message);
    void received(const base::Json& message);
    void linkClosed(const std::string& reason);
    void setStatus(const std::string& profileId, VpnStatus status);

    struct Pending;
    Options options_;
    std::string folder_;
    FrameLink* link_ = nullptr;
    pid_t servicePid_ = 0;
    base::Shared<std::optional<Error>> connecting_;
    std::map<std::int64_t, std::shared_ptr<Pending>> pending_;
    std::int64_t nextId_ = 1;
    std::map<std::string, VpnStatus> statuses_;
};

}  // namespace platform::netext
