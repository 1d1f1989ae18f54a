#pragma once
// What the dashboard's controllers work with, handed in by the app entry: the
// tunnel notifier, the settings, the membership and configuration caches, the account side, the router, the
// messenger, the catalogue in force, where dialogs open, and node selection's reorder of the configuration at
// connect. Each may be missing; what needs it then does nothing. The objects outlive the controllers (they
// live for the process).
#include <functional>

#include "app/screens/dashboard/nodes/server_probe.h"
#include "app/vpn/config/prepare_tunnel_config.h"

class QQuickItem;

namespace app {

class AppLocalizations;
class AppRouter;
class ConnectAccount;
class LocalizationScope;
class NodeAccount;
class OstrelMessenger;
class OstrelProvider;
class MembershipCache;
class SettingsStore;
class TunnelConfigCache;

struct DashboardServices {
    OstrelProvider* ostrel = nullptr;
    SettingsStore* settings = nullptr;
    // The stored membership expiry and node choice.
    MembershipCache* membership = nullptr;
    // The stored tunnel configuration.
    TunnelConfigCache* tunnelConfig = nullptr;
    // The connect road's account.
    ConnectAccount* account = nullptr;
    // Node choice's account; in the app the same object as `account`.
    NodeAccount* nodeAccount = nullptr;
    AppRouter* router = nullptr;
    OstrelMessenger* messenger = nullptr;
    const LocalizationScope* l10n = nullptr;
    // The item dialogs of code without a view of its own open over (the root navigator).
    std::function<QQuickItem*()> dialogHost;
    ConnectReorder reorder;
    // The servers' reachability test; unset: the TCP latency test.
    ServerProber serverProber;

    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;
};

}  // namespace app
