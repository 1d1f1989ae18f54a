// The row model tells a refresh as the rows it touched: no reset, one insert for a
// run of new rows, one data change for a changed row, moves for a new order; the
// model tester checks every signal against the rows.
#include "app/foundation/kit/row_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using app::kit::RowListModel;

// Rows keep the order given, and their "id" is the key the models here are built with.
QList<QVariantMap> rowsOf(std::initializer_list<std::pair<int, const char*>> rows) {
    QList<QVariantMap> out;
    for (const auto& [id, text] : rows) out.push_back({{"id", id}, {"text", text}});
    return out;
}

// Reads through data() and RowRole, the way a view does, so the texts also prove that the role
// delivers the whole row.
QStringList textsOf(const RowListModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.data(model.index(i), RowListModel::RowRole).toMap().value("text").toString();
    return out;
}

// Counts the model's signals from the moment of construction. Make it after any loading that
// should not count, and make a new one to start again from zero.
struct Spies {
    explicit Spies(RowListModel& m)
        : resets(&m, &QAbstractItemModel::modelReset),
          inserts(&m, &QAbstractItemModel::rowsInserted),
          removals(&m, &QAbstractItemModel::rowsRemoved),
          moves(&m, &QAbstractItemModel::rowsMoved),
          changes(&m, &QAbstractItemModel::dataChanged) {}
    QSignalSpy resets, inserts, removals, moves, changes;
};

TEST(RowListModel, ARefreshIsToldAsTheRowsItTouched) {
    RowListModel model("id");
    // Attached while the model is still empty, so the first insert is checked too; in Fatal mode
    // an inconsistent signal aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    {
        Spies s(model);
        model.setRows(rowsOf({{1, "a"}, {2, "b"}, {3, "c"}}));
        EXPECT_EQ(s.inserts.count(), 1) << "the first load is one insert";
        EXPECT_EQ(model.rowCount(), 3);
    }
    // The cases form a chain: each starts from the rows the one before left, so their order
    // matters. "two new at the top" keeps the "B" of the previous case and so expects no change.
    // "a new order" turns e, d, B, c into c, e, d, B, which is one move of the last row to the
    // front. "all new" shares no key with the old rows, so four leave as one run and two arrive as
    // another.
    const struct {
        const char* what;
        QList<QVariantMap> rows;
        QStringList texts;
        int inserts, removals, moves, changes;
    } cases[] = {
        {"unchanged", rowsOf({{1, "a"}, {2, "b"}, {3, "c"}}), {"a", "b", "c"}, 0, 0, 0, 0},
        {"one row read", rowsOf({{1, "a"}, {2, "B"}, {3, "c"}}), {"a", "B", "c"}, 0, 0, 0, 1},
        {"two new at the top",
         rowsOf({{5, "e"}, {4, "d"}, {1, "a"}, {2, "B"}, {3, "c"}}),
         {"e", "d", "a", "B", "c"},
         1,
         0,
         0,
         0},
        {"one gone", rowsOf({{5, "e"}, {4, "d"}, {2, "B"}, {3, "c"}}), {"e", "d", "B", "c"}, 0, 1, 0, 0},
        {"a new order", rowsOf({{3, "c"}, {5, "e"}, {4, "d"}, {2, "B"}}), {"c", "e", "d", "B"}, 0, 0, 1, 0},
        {"all new", rowsOf({{7, "g"}, {8, "h"}}), {"g", "h"}, 1, 1, 0, 0},
        {"empty", {}, {}, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // New spies for each case, so the counts cover this one refresh only.
        Spies s(model);
        model.setRows(c.rows);
        EXPECT_EQ(textsOf(model), c.texts) << c.what;
        EXPECT_EQ(s.resets.count(), 0) << c.what;
        EXPECT_EQ(s.inserts.count(), c.inserts) << c.what;
        EXPECT_EQ(s.removals.count(), c.removals) << c.what;
        EXPECT_EQ(s.moves.count(), c.moves) << c.what;
        EXPECT_EQ(s.changes.count(), c.changes) << c.what;
    }
}

// Two rows have no key and two share the key 1. None may be merged or dropped, and a refresh must
// still pair each with its former self: only "a2" becoming "a3" is told as a change.
TEST(RowListModel, RowsWithoutOrWithRepeatedKeysStayApart) {
    RowListModel model("id");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(
        {{{"text", "x"}}, {{"id", 1}, {"text", "a"}}, {{"id", 1}, {"text", "a2"}}, {{"text", "y"}}});
    EXPECT_EQ(textsOf(model), (QStringList{"x", "a", "a2", "y"}));
    Spies s(model);
    model.setRows(
        {{{"text", "x"}}, {{"id", 1}, {"text", "a"}}, {{"id", 1}, {"text", "a3"}}, {{"text", "y"}}});
    EXPECT_EQ(textsOf(model), (QStringList{"x", "a", "a3", "y"}));
    EXPECT_EQ(s.changes.count(), 1);
    EXPECT_EQ(s.resets.count(), 0);
    EXPECT_EQ(model.get(2).value("text").toString(), "a3");
    // An index past the end gives an empty row.
    EXPECT_TRUE(model.get(9).isEmpty());
}

TEST(RowListModel, OneRowAnewChangesThatRowAlone) {
    RowListModel model("id");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf({{1, "a"}, {2, "b"}, {3, "c"}}));
    Spies s(model);
    model.setRow(1, {{"id", 2}, {"text", "B"}});
    model.setRow(1, {{"id", 2}, {"text", "B"}});  // unchanged: nothing
    model.setRow(7, {{"id", 7}, {"text", "x"}});  // no such row: nothing
    EXPECT_EQ(textsOf(model), (QStringList{"a", "B", "c"}));
    // Stops the test here on a wrong count, since the next lines index the first recorded signal.
    ASSERT_EQ(s.changes.count(), 1);
    // The first two arguments are the top left and bottom right of the changed range; both at row
    // 1 means one row alone.
    EXPECT_EQ(s.changes[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(s.changes[0][1].value<QModelIndex>().row(), 1);
    // A row under another key is a new row in its place.
    model.setRow(0, {{"id", 9}, {"text", "z"}});
    EXPECT_EQ(textsOf(model), (QStringList{"z", "B", "c"}));
    // The spies have run since the load, so these totals also show that the three earlier calls
    // neither removed nor inserted a row.
    EXPECT_EQ(s.removals.count(), 1);
    EXPECT_EQ(s.inserts.count(), 1);
    EXPECT_EQ(s.resets.count(), 0);
}

}  // namespace
