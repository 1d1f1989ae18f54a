#pragma once
// The account side of the dashboard over the app-wide ApiProvider. It serves
// both the connect road (ConnectAccount) and node choice (NodeAccount); the app
// entry makes one and hands it to the dashboard's services.
#include <QPointer>

#include "app/screens/dashboard/nodes/node_account.h"

namespace app {

class ApiProvider;

class ProviderNodeAccount : public NodeAccount {
public:
    explicit ProviderNodeAccount(ApiProvider* api) : api_(api) {}

    ApiProvider* provider() const { return api_.data(); }

    bool hasSession() const override;
    bool isMember() const override;
    bool isMembershipLapsed() const override;
    bool isCachedMembershipExpired() const override;
    std::optional<std::string> membershipExpiryText() const override;
    std::optional<std::string> userEmail() const override;
    QCoro::Task<void> refreshMembership() override;
    QCoro::Task<std::optional<std::string>> getTunnelConfig() override;
    QCoro::Task<std::optional<std::string>> fetchTunnelConfig(bool store) override;
    QCoro::Task<void> saveTunnelConfig(std::string text) override;
    QCoro::Task<base::Json> submitSupportTicket(std::string subject, std::string content) override;

    QObject* changeNotifier() override;
    QCoro::Task<std::optional<std::string>> fetchFreshTunnelConfig() override;
    QCoro::Task<void> refreshPublicData(bool force) override;
    QCoro::Task<void> loadServers(bool force) override;
    std::vector<base::Json> serverList() const override;
    std::string selectedNodeLabel() const override;
    bool isAutoNode() const override;
    bool isCountryRestricted(const std::string& country) const override;
    void selectNode(const std::string& text) override;
    void setNodeLabel(const std::string& text) override;
    int serverCountOffset() const override;

private:
    QPointer<ApiProvider> api_;
};

}  // namespace app
