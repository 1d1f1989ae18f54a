#pragma once
// What the account area's pages (the profile tab, the devices page, the account
// page) are given by the app entry: the notifiers they read, the operations
// they call, the router they leave by, the messenger for their toasts and the
// catalogue in force. Each may be missing; what needs it then does nothing.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "base/json.h"

class QQuickItem;

namespace app {

class AccountData;
class AccountRemoval;
class ApiProvider;
class AppLocalizations;
class AppRouter;
class DeviceOperations;
class LocalizationScope;
class OstrelMessenger;
class SettingsStore;

struct AccountServices {
    ApiProvider* api = nullptr;
    // The devices and the device limit.
    AccountData* data = nullptr;
    SettingsStore* settings = nullptr;
    DeviceOperations* devices = nullptr;
    AccountRemoval* removal = nullptr;
    AppRouter* router = nullptr;
    OstrelMessenger* messenger = nullptr;
    const LocalizationScope* l10n = nullptr;
    // Opens an address in an external application; raises when it cannot.
    std::function<void(const std::string& url)> openUrl;
    // The item the pages' dialogs open over (the root navigator).
    std::function<QQuickItem*()> dialogHost;

    // Support's parts the profile tab shows; unset: no unread dot, tickets not kept.
    std::function<bool()> hasUnreadSupportReply;
    std::function<void(base::Json tickets)> saveSupportTickets;
    // The legal document dialog and the speed rating; unset: the page's own stand-ins.
    std::function<void(QQuickItem* over, QString title, QString text, QString icon)> showLegalDocument;
    std::function<void(QQuickItem* over)> openSpeedRating;
};

class AccountContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    explicit AccountContext(AccountServices services, QObject* parent = nullptr);
    ~AccountContext() override;

    const AccountServices& services() const { return services_; }
    ApiProvider* api() const;
    SettingsStore* settings() const;
    AppRouter* router() const;
    OstrelMessenger* messenger() const;
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;
    // A catalogue message by its name, "" when there is none.
    std::string text(std::string_view name) const;

private:
    AccountServices services_;
    QPointer<ApiProvider> api_;
    QPointer<SettingsStore> settings_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<const LocalizationScope> l10n_;
};

}  // namespace app
