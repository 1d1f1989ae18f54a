#pragma once
// The catalogue texts of the dashboard, by meaning, in the language in force
// above a view. Kept apart from the settings code: the catalogue's and the
// settings' locale types share one name and cannot meet in one file.
#include <QObject>

#include <optional>
#include <string>

namespace app {

enum class DashboardText {
    noNetwork,
    serviceUnavailable,
    signInRequired,
    membershipRequired,
    membershipExpired,
    configurationUnavailable,
    stuckConnectTitle,
    stuckConnectMessage,
    close,
    ticketCreated,
    ticketNotCreated,
    view,
    orbDisconnected,
    orbConnecting,
    orbConnected,
    orbDisconnecting,
    tapToConnect,
    tapToDisconnect,
};

// None when no catalogue is installed above `context`.
std::optional<std::string> dashboardText(const QObject* context, DashboardText text);

}  // namespace app
