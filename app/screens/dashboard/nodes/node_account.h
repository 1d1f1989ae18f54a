#pragma once
// What node choice, the node picker, the route-mode switch and the expiry check
// ask of the account side (the app-wide ApiProvider) beyond the connect road:
// the server list and node choice, fresh configurations, the public-data
// refresh, and the provider's change notifications.
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/dashboard/connect_account.h"
#include "base/json.h"

class QObject;

namespace app {

class NodeAccount : public ConnectAccount {
public:
    // The object whose changed() signal announces every change of the provider.
    virtual QObject* changeNotifier() = 0;

    // Forced and stored; never throws, none when nothing came.
    virtual QCoro::Task<std::optional<std::string>> fetchFreshTunnelConfig() = 0;
    virtual QCoro::Task<void> refreshPublicData(bool force) = 0;
    virtual QCoro::Task<void> loadServers(bool force) = 0;

    // The public server list as maps ("id", "country", "zone", "addr", ...).
    virtual std::vector<base::Json> serverList() const = 0;
    virtual std::string selectedNodeLabel() const = 0;
    virtual bool isAutoNode() const = 0;
    virtual bool isCountryRestricted(const std::string& country) const = 0;
    virtual void selectNode(const std::string& text) = 0;
    virtual void setNodeLabel(const std::string& text) = 0;
    virtual int serverCountOffset() const = 0;
};

}  // namespace app
