#pragma once
// The configuration to start the tunnel with, rewritten for the present moment:
// the selector defaults follow the node choice and the route mode, the automatic
// groups are reordered by reachability, and remote rule sets point at local files.
// A step that fails hands its input on unchanged. The text is decoded once and
// every step works on the one object; a text that does not decode goes on as it is.
//
//   std::string config = co_await app::prepareTunnelConfig(*cached, settings.routeModeGlobal(),
//                                                          settings.selectedZone(), reorder);
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

// The connect-time reorder of "urltest" members (NodeSelection's reorderForConnect):
// the configuration and the entry group in, the reordered configuration out, or
// null when the order stays.
using ConnectReorder = std::function<QCoro::Task<std::shared_ptr<const base::Json>>(
    std::shared_ptr<const base::Json> config, std::string entry)>;

// `reorder` unset: the automatic groups keep their order.
QCoro::Task<std::string> prepareTunnelConfig(std::string encoded, bool global,
                                             std::optional<std::string> nodeChoice,
                                             ConnectReorder reorder = ConnectReorder());

}  // namespace app
