#pragma once
// A list model of rows (maps) keyed by one of their fields, for the lists of
// outside data. setRows() tells the view what changed as row removals, moves,
// inserts and data changes, never as a reset, so a view keeps its delegates and
// its place over a refresh that changes one row.
//
//   ListView { model: page.model.rows; delegate: Card { required property var row } }
#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace app::kit {

class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page model's list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // `key`: the field that names a row across refreshes (a row without one is
    // named by its place).
    explicit RowListModel(QString key, QObject* parent = nullptr);

    enum Role { RowRole = Qt::UserRole + 1 };

    void setRows(QList<QVariantMap> rows);
    // One row anew: a data change of that row alone while its key stays.
    void setRow(int index, QVariantMap row);
    const QList<QVariantMap>& rows() const { return rows_; }
    Q_INVOKABLE QVariantMap get(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QString> keysOf(const QList<QVariantMap>& rows) const;

    QString key_;
    QList<QVariantMap> rows_;
    QList<QString> keys_;
};

}  // namespace app::kit
