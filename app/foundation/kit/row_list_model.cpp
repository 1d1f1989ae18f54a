/*
 * Turns a new list of rows into the smallest kinds of model change a view can follow. Each row
 * gets a unique key from keysOf(), and setRows() compares the old keys with the new: it first
 * removes what is gone, then walks the new order from the front. rows_ and keys_ run in parallel
 * and must change together, inside the matching begin and end calls.
 */
#include "app/foundation/kit/row_list_model.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace app::kit {

RowListModel::RowListModel(QString key, QObject* parent) : QAbstractListModel(parent), key_(std::move(key)) {}

QList<QString> RowListModel::keysOf(const QList<QVariantMap>& rows) const {
    QList<QString> keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant value = rows[i].value(key_);
        // The prefixes keep the two kinds of name apart: a field holding "#2" becomes "k:#2" and
        // cannot clash with the unnamed row at place 2.
        QString k = value.isValid() ? QStringLiteral("k:") + value.toString() : QStringLiteral("#%1").arg(i);
        // A repeated name stays apart from its first row.
        const int n = seen[k]++;
        // Three rows named a become k:a, then k:a with suffix 1, then with suffix 2. The sets and
        // searches in setRows() rely on keys being unique.
        if (n > 0) k += QStringLiteral("\x1f%1").arg(n);
        keys.push_back(std::move(k));
    }
    return keys;
}

void RowListModel::setRows(QList<QVariantMap> rows) {
    const QList<QString> keys = keysOf(rows);
    const int before = static_cast<int>(rows_.size());
    const QSet<QString> wanted(keys.begin(), keys.end());

    // Removals, a run at a time from the end.
    for (int i = static_cast<int>(rows_.size()) - 1; i >= 0;) {
        // Going backwards keeps the lower places valid. With a b c d and only a and d wanted, i
        // stops at 2, first goes down to 1, and b and c leave in one removal.
        if (wanted.contains(keys_[i])) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(keys_[first - 1])) --first;
        beginRemoveRows({}, first, i);
        rows_.remove(first, i - first + 1);
        keys_.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // Then the new order: a row kept in place changes its data, a row found later
    // moves up, and a run of new rows is inserted at once.
    QSet<QString> present(keys_.begin(), keys_.end());
    // All rows before i already match the new list, and keys_ holds no unwanted key any more.
    for (int i = 0; i < keys.size();) {
        if (i < keys_.size() && keys_[i] == keys[i]) {
            if (rows_[i] != rows[i]) {
                rows_[i] = rows[i];
                const QModelIndex at = index(i);
                emit dataChanged(at, at, {RowRole});
            }
            ++i;
            continue;
        }
        if (present.contains(keys[i])) {
            // The key is present but not at i, so it is found further down and the move always
            // goes upwards.
            const int from = static_cast<int>(keys_.indexOf(keys[i], i));
            beginMoveRows({}, from, from, {}, i);
            rows_.move(from, i);
            keys_.move(from, i);
            endMoveRows();
            continue;  // compared on the next pass
        }
        int end = i + 1;
        while (end < keys.size() && !present.contains(keys[end])) ++end;
        beginInsertRows({}, i, end - 1);
        for (int j = i; j < end; ++j) {
            rows_.insert(j, rows[j]);
            keys_.insert(j, keys[j]);
            present.insert(keys[j]);
        }
        endInsertRows();
        i = end;
    }
    // Sent once, after all changes, and not when removals and inserts cancel out.
    if (rows_.size() != before) emit countChanged();
}

void RowListModel::setRow(int index, QVariantMap row) {
    if (index < 0 || index >= rows_.size() || rows_[index] == row) return;
    // Each row is keyed alone, as if at place 0, so two rows without the field compare equal and a
    // repeat's suffix plays no part. A real change of key goes through setRows(), which renews
    // keys_ as well.
    if (keysOf({row}).front() != keysOf({rows_[index]}).front()) {
        QList<QVariantMap> rows = rows_;
        rows[index] = std::move(row);
        setRows(std::move(rows));
        return;
    }
    rows_[index] = std::move(row);
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at, {RowRole});
}

QVariantMap RowListModel::get(int index) const {
    return index >= 0 && index < rows_.size() ? rows_[index] : QVariantMap{};
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (role != RowRole || !index.isValid() || index.row() >= rows_.size()) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> RowListModel::roleNames() const { return {{RowRole, "row"}}; }

}  // namespace app::kit
