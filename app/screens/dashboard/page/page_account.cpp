/*
 * Copies what the page shows of the account into a plain value, which later changes of the
 * provider do not touch.
 */
#include "app/screens/dashboard/page/page_account.h"

#include "app/api/provider/api_provider.h"

namespace app {

PageAccount readPageAccount(const ApiProvider* api) {
    PageAccount account;
    // The defaults stand, with isAutoNode true, so isChosenNode answers false.
    if (!api) return account;
    account.isGuestUser = api->isGuestUser();
    account.usageShowWarning = api->showUsageWarning();
    account.usageUsedGb = api->usedGigabytes();
    account.usageCapGb = api->capGigabytes();
    account.usageOverQuota = api->overQuota();
    account.isAutoNode = api->isAutoNode();
    account.selectedNodeLabel = api->nodeChoice();
    return account;
}

}  // namespace app
