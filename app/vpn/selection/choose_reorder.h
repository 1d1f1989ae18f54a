#pragma once
// The connect-time decision: which nodes of the entry group to lift to the front
// of the "urltest" groups and which known-dead nodes to push back.
#include <functional>
#include <map>
#include <string>

#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/outbound_graph.h"
#include "app/vpn/probe/outbound_reorder.h"

namespace app {

// What each connect-time decision reports, logged in its text form.
struct ReorderOutcome {
    bool reordered = false;
    std::string reason;
    int stage = 0;
    int promoted = 0;
    int failedLast = 0;
    int nodes = 0;

    // "reordered=true reason=ok stage=0 promoted=3 failed-last=1 nodes=12"
    std::string text() const;
};

// A plan that is not ok carries its reason and stage with empty lists.
// `samples` is keyed by nodeKey.
ReorderPlan chooseReorder(const std::string& entry, const std::function<bool(const std::string&)>& isLocked,
                          int stage, const OutboundGraph& graph,
                          const std::map<std::string, LatencySample>& samples);

}  // namespace app
