#pragma once
// The one change App makes to a configuration's outbounds before a connect:
// a new member order of "urltest" groups, accepted only when it adds no problem.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct ReorderPlan {
    bool ok = false;
    std::string reason;
    int stage = 0;                      // 0, 1 or 2
    std::vector<std::string> promoted;  // node tags to move to the front, best first
    std::set<std::string> failed;       // node tags to move to the back
    std::set<std::string> locked;       // group tags that are never lifted
};

// The reordered configuration; the given pointer itself when no group changes
// (identity means an unchanged order); nullptr when declined.
std::shared_ptr<const base::Json> applyReorder(std::shared_ptr<const base::Json> config,
                                               const ReorderPlan& plan);

}  // namespace app
