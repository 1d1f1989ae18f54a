#pragma once
// Self-check of a configuration's outbounds: problem codes in the order found.
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

// Empty when clean; codes such as "duplicate-tag:a", "missing-member:g->x",
// "cycle:g" or "dangling:route.final->x".
std::vector<std::string> validateOutbounds(const base::Json& config);

}  // namespace app
