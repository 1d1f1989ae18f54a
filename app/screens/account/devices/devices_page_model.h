#pragma once
// The devices page's view-model: the provider's device list as the cards show
// it, the count against the limit, the error and empty states, and the page's
// actions (refresh, copy a serial, remove a device). QML only presents it:
//
//   DevicesPageModel { id: model; context: page.context; localeName: appRoot.l10n.localeName }
//   Repeater { model: model.devices; delegate: DeviceCard { entry: modelData } }
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/account/user/account_context.h"

namespace app {

struct AccountState;
class ApiProvider;

class DevicesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::AccountContext* context READ context WRITE setContext NOTIFY contextChanged)
    // Only re-reads the texts when the language changes.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool hasProvider READ hasProvider NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The provider's last error text; "" when there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool showError READ showError NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    // "<count> / <limit>".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // One row per device in the provider's order: "name", "systemLabel", "icon"
    // (an icon registry name), "serial", "maskedSerial", "createdAt",
    // "updatedAt", "current".
    Q_PROPERTY(app::kit::RowListModel* devices READ devices CONSTANT)

public:
    explicit DevicesPageModel(QObject* parent = nullptr);

    AccountContext* context() const { return context_; }
    void setContext(AccountContext* context);
    QString localeName() const { return localeName_; }
    void setLocaleName(const QString& name);

    bool hasProvider() const { return api() != nullptr; }
    bool loading() const;
    QString errorText() const;
    bool showError() const { return !errorText().isEmpty(); }
    bool showEmpty() const;
    QString countText() const;
    kit::RowListModel* devices() { return &rows_; }

    // After the page's first frame: the first load, not awaited.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void copySerial(const QString& serial);
    // The details dialog is already closed; an empty serial is refused with a toast.
    Q_INVOKABLE void removeDevice(const QString& serial);
    // The card's entrance value at the stagger's progress (0..1).
    Q_INVOKABLE double cardValue(int index, double progress) const;

signals:
    void contextChanged();
    void changed();

private:
    const AccountState* state() const;
    ApiProvider* api() const;
    // The rows again from the provider's devices, told to the list as what changed.
    void updateRows();

    QPointer<AccountContext> context_;
    QPointer<ApiProvider> api_;
    QMetaObject::Connection apiConnection_;
    QString localeName_;
    kit::RowListModel rows_{QStringLiteral("serial")};
};

}  // namespace app
