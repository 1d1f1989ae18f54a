#include "platform/system/connectivity.h"

#include <QNetworkInterface>

#include <algorithm>

namespace platform {

namespace {

ConnectionKind kindOf(QNetworkInterface::InterfaceType type) {
    switch (type) {
        case QNetworkInterface::Wifi: return ConnectionKind::wifi;
        case QNetworkInterface::Ethernet: return ConnectionKind::ethernet;
        case QNetworkInterface::Ieee80216:
        case QNetworkInterface::Phonet:
        case QNetworkInterface::Ppp: return ConnectionKind::cellular;
        // Tunnel devices have no link layer of their own.
        case QNetworkInterface::Virtual: return ConnectionKind::vpn;
        default: return ConnectionKind::other;
    }
}

std::shared_ptr<ConnectivitySource>& installed() {
    static std::shared_ptr<ConnectivitySource> source;
    return source;
}

}  // namespace

base::Result<std::vector<ConnectionKind>> SystemConnectivity::currentConnections() {
    std::vector<ConnectionKind> kinds;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!nic.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)) continue;
        if (nic.addressEntries().isEmpty()) continue;
        kinds.push_back(kindOf(nic.type()));
    }
    // A physical link names the connection; a tunnel riding on it comes after.
    std::stable_sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    if (kinds.empty()) kinds.push_back(ConnectionKind::none);
    return kinds;
}

ConnectivitySource& connectivitySource() {
    auto& source = installed();
    if (!source) source = std::make_shared<SystemConnectivity>();
    return *source;
}

void setConnectivitySource(std::shared_ptr<ConnectivitySource> source) { installed() = std::move(source); }

}  // namespace platform
