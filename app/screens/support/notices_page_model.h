#pragma once
// The behaviour behind NoticesPage.qml ("/notices"): the signed-in user's
// notices as the provider holds them, reloaded after the page opens (silently)
// and on a pull, a notice marked read when its card is tapped, and all marked
// read while unread ones are counted.
//
//   NoticesPageModel { id: model; context: page.context }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/support/support_context.h"

namespace app {

class NoticesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::SupportContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool hasProvider READ hasProvider NOTIFY changed)
    // Rows {id, title, content, meta, read}, in the backend's order.
    Q_PROPERTY(app::kit::RowListModel* rows READ rows CONSTANT)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit NoticesPageModel(QObject* parent = nullptr);

    SupportContext* context() const { return context_.data(); }
    // Setting the context opens the page: a silent reload follows.
    void setContext(SupportContext* context);

    bool hasProvider() const;
    int unreadCount() const;
    bool loading() const;
    kit::RowListModel* rows() { return &rows_; }

    // A failed reload shows the failure message when `showError`.
    Q_INVOKABLE void reload(bool showError = true);
    // The pull's action: the reload, announced by `reloaded` when it ends.
    Q_INVOKABLE void pullToRefresh();
    Q_INVOKABLE void markReadAt(int index);
    Q_INVOKABLE void markAllRead();
    // The header's back arrow.
    Q_INVOKABLE void back();

signals:
    void contextChanged();
    void changed();
    void reloaded();

private:
    QCoro::Task<void> runReload(bool showError);
    QCoro::Task<void> runMarkAll();
    void showFailure();
    // The rows again from the provider's notices, told to the view as what changed.
    void updateRows();

    QPointer<SupportContext> context_;
    kit::RowListModel rows_{QStringLiteral("id")};
    QMetaObject::Connection apiConnection_;
};

}  // namespace app
