#pragma once
// What the dashboard page reads of the signed-in account through ApiProvider:
// the guest flag, the monthly usage in whole gigabytes and the chosen node.
#include <cstdint>
#include <string>

namespace app {

class ApiProvider;

struct PageAccount {
    bool isGuestUser = false;
    bool usageShowWarning = false;
    std::int64_t usageUsedGb = 0;
    std::int64_t usageCapGb = 0;
    bool usageOverQuota = false;
    bool isAutoNode = true;
    std::string selectedNodeLabel;
};

// All unset without a provider.
PageAccount readPageAccount(const ApiProvider* api);

}  // namespace app
