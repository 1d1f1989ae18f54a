#pragma once
// The order history page ("/order"): the summary, the status chips, the
// filtered list with relative times, the detail of one order and the cancel of
// a pending one. Everything is read from the shop's operations at each change
// of the provider; the page holds no orders of its own.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "app/foundation/kit/list_state.h"
#include "app/foundation/kit/row_list_model.h"
#include "app/screens/shop/shop_context.h"

namespace app {

class OrderHistoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::ShopContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY changed)
    Q_PROPERTY(QString totalSpentText READ totalSpentText NOTIFY changed)
    Q_PROPERTY(bool totalIsEstimate READ totalIsEstimate NOTIFY changed)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    // Loading, Error, Shown or Empty.
    Q_PROPERTY(app::kit::list_state::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    // One map per shown order: valid, id, productName, timeText, statusLabel,
    // statusIcon, statusColor (invalid: the text colour), priceText, enterStart, enterEnd.
    // Keyed by the order id (an order that does not read is named by its place).
    Q_PROPERTY(app::kit::RowListModel* orders READ orders CONSTANT)

public:
    explicit OrderHistoryModel(QObject* parent = nullptr);

    ShopContext* context() const { return context_.data(); }
    void setContext(ShopContext* context);

    bool serviceAvailable() const;
    bool busy() const;
    int orderCount() const;
    QString totalSpentText() const;
    bool totalIsEstimate() const;
    QString filter() const;
    int completedCount() const;
    int pendingCount() const;
    kit::ListState listState() const;
    QString errorText() const;
    QString emptyMessage() const;
    kit::RowListModel* orders() { return &orders_; }

    // The fractions of the 1.2 s list entrance at which the card at `index` starts and ends.
    static double enterStart(int index);
    static double enterEnd(int index);

    // After the first frame, the refresh button and pull-to-refresh: the orders
    // when signed in; refreshFinished() when done.
    Q_INVOKABLE void refresh();
    // The error state's retry: the orders again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void setFilter(const QString& filter);
    // The detail dialog's content for the shown order at `index`: title texts,
    // rows [{label, value}] of the order and of the product, canCancel, id.
    Q_INVOKABLE QVariantMap detail(int index) const;
    // Cancels the order, then a success or error toast.
    Q_INVOKABLE void cancelOrder(const QString& id);
    Q_INVOKABLE void back();

signals:
    void contextChanged();
    void changed();
    void refreshFinished();

private:
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runRetry();
    QCoro::Task<void> runCancel(std::string id);
    const base::Json& rawOrders() const;
    base::Json shownOrders() const;
    base::Json plans() const;
    // The shown orders again, told to the view as what changed.
    void updateRows();

    QPointer<ShopContext> context_;
    QMetaObject::Connection apiConnection_;
    kit::RowListModel orders_{QStringLiteral("id")};
};

}  // namespace app
