#pragma once
// Wires node selection to the app: the tunnel status notifier, the settings
// store, the API provider's quota test and the host's status question; and
// answers its connect-time reorder for prepareTunnelConfig.
//
//   app::attachNodeSelection(apiProvider, settings, app::hostStatusOf(channel), ostrel);
//   app::startConnectionWatcher(ostrel);
//   ConnectReorder reorder = app::nodeSelectionReorder();
#include <QCoro/QCoroTask>
#include <functional>
#include <string>

#include "app/vpn/channel/tunnel_status.h"
#include "app/vpn/config/prepare_tunnel_config.h"

namespace app {

class NodeCatalogueSource;
class OstrelChannel;
class OstrelProvider;
class MembershipCache;
class TunnelConfigCache;

using HostStatusQuery = std::function<QCoro::Task<TunnelStatus>()>;
// getOstrelStatus over the core channel; Stopped once the channel is gone.
HostStatusQuery hostStatusOf(OstrelChannel* channel);

// Replaces any earlier attachment. The objects must outlive the attachment
// (they live as long as the app root; a later attach replaces this one).
// The stored configuration comes from `configs`, the node choice from `membership`.
void attachNodeSelection(NodeCatalogueSource* apiProvider, TunnelConfigCache* configs,
                         MembershipCache* membership, HostStatusQuery hostStatus,
                         OstrelProvider* ostrelProvider);
void detachNodeSelection();

// The process's node selection's reorderForConnect.
ConnectReorder nodeSelectionReorder();

}  // namespace app
