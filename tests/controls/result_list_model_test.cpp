#include "controls/result_list_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "controls/result_list_view.h"

namespace qx {
namespace {

std::vector<ResultRow> Rows(int count)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.Name = "f" + std::to_string(i);
        row.Folder = "/d/";
        row.Size = 1024;
        row.Parity = static_cast<std::uint8_t>((i / 2 + 1) & 1);  // groups of two from parity 1
        rows.push_back(row);
    }
    return rows;
}

// Rows changed through a lent-out list reach the view when the edit ends,
// whichever way the change was made (rows asked for meanwhile that are gone
// read as empty); the outermost of nested edits is the one that tells.
TEST(ResultListModelEdit, TellsTheViewWhatChanged)
{
    ResultListView view;
    ResultListModel& model = view.Model();
    model.AppendRows(Rows(6));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    {  // marks only: one repaint of all rows, no reset
        ResultListModel::Edit outer(model);
        {
            ResultListModel::Edit inner(model);
            inner.List().CheckEntry(0);
        }
        EXPECT_EQ(changed.count(), 0);
        outer.List().CheckEntry(3);
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.rowCount(), 6);

    {  // rows removed behind the model: the view keeps the old count meanwhile
        ResultListModel::Edit edit(model);
        edit.List().RemoveRows({4, 5});
        EXPECT_EQ(model.rowCount(), 6);
        EXPECT_FALSE(model.data(model.index(5, 0), Qt::DisplayRole).isValid());
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);

    // Removed through the edit: told at once, the selection of the rows
    // that stay is kept.
    view.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        ResultListModel::Edit edit(model);
        edit.RemoveRows({0});
        EXPECT_EQ(model.rowCount(), 3);
    }
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(view.SelectedRows(), std::vector<std::size_t>{2});
    EXPECT_EQ(model.List().CheckedCount(), 1u);  // row 0 went with its mark

    // An edit left by an exception still tells the view.
    EXPECT_THROW(
        {
            ResultListModel::Edit edit(model);
            edit.List().Clear();
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.count(), 2);
}

}  // namespace
}  // namespace qx
