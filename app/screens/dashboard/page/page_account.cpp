#include "app/screens/dashboard/page/page_account.h"

#include <QObject>
#include <QVariant>

namespace app {

PageAccount readPageAccount(const QObject* apiProvider) {
    PageAccount account;
    if (!apiProvider) return account;
    auto read = [apiProvider](const char* name) { return apiProvider->property(name); };
    if (QVariant v = read("isGuestUser"); v.isValid()) account.isGuestUser = v.toBool();
    if (QVariant v = read("usageShowWarning"); v.isValid()) account.usageShowWarning = v.toBool();
    if (QVariant v = read("usageUsedGb"); v.isValid()) account.usageUsedBytes = v.toLongLong();
    if (QVariant v = read("usageCapGb"); v.isValid()) account.usageCapBytes = v.toLongLong();
    if (QVariant v = read("usageOverQuota"); v.isValid()) account.usageOverQuota = v.toBool();
    if (QVariant v = read("isAutoNode"); v.isValid()) account.isAutoNode = v.toBool();
    if (QVariant v = read("selectedNodeLabel"); v.isValid()) account.selectedNodeLabel = v.toString().toStdString();
    return account;
}

}  // namespace app
