#pragma once
// One host's view of a FakeVpnSystem. Several views on one system act as
// several hosts; a new view on the same system acts as a host started later.
#include <memory>

#include "platform/netext/fake_vpn_system.h"
#include "platform/netext/tunnel_service.h"

namespace platform::netext {

class FakeTunnelService : public TunnelService {
    Q_OBJECT
public:
    explicit FakeTunnelService(std::shared_ptr<FakeVpnSystem> system = std::make_shared<FakeVpnSystem>(),
                               QObject* parent = nullptr);

    FakeVpnSystem& system() { return *system_; }
    std::shared_ptr<FakeVpnSystem> sharedSystem() const { return system_; }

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

private:
    std::shared_ptr<FakeVpnSystem> system_;
};

}  // namespace platform::netext
