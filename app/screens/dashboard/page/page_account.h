#pragma once
// What the dashboard page reads of the signed-in account through ApiProvider:
// the guest flag, the monthly usage and the chosen node.
//
// The provider's account getters are not in the tree yet: until they land this
// reads them by name from the provider's properties and treats a missing one
// as unset (no banner, no usage row, automatic node).
#include <cstdint>
#include <string>

class QObject;

namespace app {

struct PageAccount {
    bool isGuestUser = false;
    bool usageShowWarning = false;
    std::int64_t usageUsedBytes = 0;
    std::int64_t usageCapBytes = 0;
    bool usageOverQuota = false;
    bool isAutoNode = true;
    std::string selectedNodeLabel;
};

PageAccount readPageAccount(const QObject* apiProvider);

}  // namespace app
