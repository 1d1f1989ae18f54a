#pragma once
// The rule-set step of a configuration rewrite before a start.
#include <QCoro/QCoroTask>
#include <string>

#include "base/json.h"

namespace app {

struct ConfigHelper {
    // Drops local rule sets whose path leaves the rule-set folder, records the
    // configuration's rule-set URLs (in memory and stored) and points its remote
    // rule sets at local files; the input otherwise unchanged on any failure.
    static QCoro::Task<std::string> rewriteLocalRuleSets(std::string encoded);
    // The same on the decoded object.
    static QCoro::Task<base::Json> rewriteLocalRuleSetsIn(base::Json config);
};

}  // namespace app
