/*
 * Tests the results list widget: its columns and cell texts, how mouse clicks, double clicks and
 * keys set check marks or request actions, which popup entries are enabled, how row images and
 * backgrounds are painted, how marking commands run inside a busy frame, and how rows are
 * appended, reordered and removed. The fixture builds six rows in three groups, AAA, BB and C, and
 * shows the view, so geometry and painting are real. The tests then drive it through synthetic
 * events and read back its state with Marks, its signals and its selection. AltGroupColor and the
 * application palette are globals, so the tests that change them put them back.
 */
#include "controls/result_list_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "controls/state_images.h"
#include "support/scripted_boxer.h"

namespace qx {
namespace {

// Rows written as letters, one per row; a change of letter starts a group
// (parities alternate from 1). Row i is 1024 * (i + 1) bytes.
std::vector<ResultRow> Rows(const std::string& groups)
{
    // Builds one row per letter. "AAABBC" gives parities 1,1,1,0,0,1 and sizes 1024 to 6144 bytes.
    std::vector<ResultRow> rows;
    std::uint8_t parity = 0;
    // Row 0 always flips the starting 0 to 1, so the first group has parity 1 and each change of
    // letter alternates after that.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i == 0 || groups[i] != groups[i - 1])
            parity ^= 1;
        ResultRow row;
        // Names such as "A0.txt" keep every row distinct, even when letters repeat.
        row.Name = std::string(1, groups[i]) + std::to_string(i) + ".txt";
        row.Folder = "/data/";
        row.Size = static_cast<std::int64_t>(1024 * (i + 1));
        row.Parity = parity;
        rows.push_back(row);
    }
    return rows;
}

// Reads the check marks back as a string of '0' and '1', one per row in list order, so a whole
// state fits in one comparison.
std::string Marks(const ResultListView& view)
{
    std::string marks;
    for (const ResultRow& row : view.List().Rows())
        marks += row.Checked ? '1' : '0';
    return marks;
}

// Each test gets a fresh view holding the six rows "AAABBC", shown and exposed.
class ResultListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BelowRows needs the viewport to be taller than the six rows, so that its point falls on
        // empty space rather than on a row.
        view.resize(600, 300);
        view.AppendRows(Rows("AAABBC"));
        view.show();
        // visualRect, StateIconRect and grab() only give real geometry and pixels once the window
        // is exposed, so the tests stop here if it never is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Hit points come from the view's own icon rectangle, so the tests click exactly where the
    // view checks for a click on the row image.
    QPoint IconPoint(int row) const { return view.StateIconRect(row).center(); }
    QPoint NamePoint(int row) const
    {
        const QRect cell = view.visualRect(view.Model().index(row, 0));
        // Four pixels inside the right edge of column 0, well away from the icon rectangle, so a
        // click here counts as a click on the name.
        return {cell.right() - 4, cell.center().y()};
    }
    QPoint CellPoint(int row, int column) const
    {
        return view.visualRect(view.Model().index(row, column)).center();
    }
    // Moves the focus without touching the selection.
    void Focus(int row)
    {
        // NoUpdate changes only the current index. Space and FocusedRow act on it, while
        // SelectedRows stays as it was.
        view.selectionModel()->setCurrentIndex(view.Model().index(row, 0), QItemSelectionModel::NoUpdate);
    }
    // A point 60 px from the left and 5 px above the bottom of the viewport, under the last row.
    QPoint BelowRows() const { return {60, view.viewport()->height() - 5}; }

    void Click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, Qt::NoModifier, at);
    }
    // The events a real double click delivers: the second press arrives as
    // a double-click event.
    void DoubleClick(const QPoint& at)
    {
        // The mouse events carry a global position as well, so it is mapped from the viewport.
        const QPoint global = view.viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // A release reports no buttons held. The press and the double-click event report the
            // left button still down, as a real double click does.
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        }
    }

    ResultListView view;
};

// Checks the captions, the default widths of the five columns, the alignment and text of cells,
// and that cells cannot be edited.
TEST_F(ResultListViewTest, ColumnsAndCells)
{
    EXPECT_EQ(view.objectName(), "ListView1");
    const char* captions[] = {"文件名", "路径", "大小", "日期", "CRC32"};
    const int widths[] = {138, 138, 66, 84, 76};
    ASSERT_EQ(view.Model().columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(view.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(captions[column]));
        EXPECT_EQ(view.header()->sectionSize(column), widths[column]);
        const auto align = view.Model().data(view.Model().index(0, column), Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
        // Only the size column (2) is right-aligned.
        EXPECT_EQ(bool(align & Qt::AlignRight), column == 2) << column;
    }
    const QModelIndex size = view.Model().index(2, 2);
    // Row 2 is 1024 * (2 + 1) = 3072 bytes, and it is shown as a plain byte count.
    EXPECT_EQ(view.Model().data(size, Qt::DisplayRole).toString(), "3072");
    EXPECT_EQ(view.Model().data(view.Model().index(0, 1), Qt::DisplayRole).toString(), "/data/");
    // The CRC32 column starts empty. The painting test below reads background colours there for
    // that reason.
    EXPECT_TRUE(view.Model().data(view.Model().index(0, 4), Qt::DisplayRole).toString().isEmpty());
    EXPECT_FALSE(view.Model().flags(size) & Qt::ItemIsEditable);
}

// Row 1 is 2048 bytes, which is why the summary reads "2 kB". Only a left click on the image
// toggles; a click on the name only selects, and other cells and right clicks leave the marks
// alone.
TEST_F(ResultListViewTest, ClickOnRowImageTogglesAndElsewhereDoesNot)
{
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);

    Click(IconPoint(1));
    EXPECT_EQ(Marks(view), "010000");
    ASSERT_EQ(summaries.count(), 1);
    EXPECT_EQ(summaries.takeFirst().at(0).toString(), "1 个文件大小为 2 kB 已选择.");
    EXPECT_TRUE(view.SelectedRows().empty());  // the image is a check box, not a selection

    Click(NamePoint(2));
    EXPECT_EQ(Marks(view), "010000");
    EXPECT_EQ(view.SelectedRows(), std::vector<std::size_t>{2});

    Click(CellPoint(3, 3));
    EXPECT_EQ(Marks(view), "010000");

    Click(IconPoint(1), Qt::RightButton);
    EXPECT_EQ(Marks(view), "010000");

    Click(IconPoint(1));
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(view.List().CheckedCount(), 0u);
    EXPECT_EQ(summaries.last().at(0).toString(), "未选择文件.(点击图标选择删除文件)");

    summaries.clear();
    // With no row under the click, nothing is toggled and no summary is sent.
    Click(BelowRows());
    EXPECT_EQ(summaries.count(), 0);
}

// The gate is asked on each click. While it returns false a click on the image changes nothing and
// sends no summary.
TEST_F(ResultListViewTest, ClicksAreIgnoredWhileTheGateIsClosed)
{
    bool findEnabled = false;
    view.SetMouseToggleGate([&] { return findEnabled; });
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);
    Click(IconPoint(0));
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(summaries.count(), 0);
    findEnabled = true;
    Click(IconPoint(0));
    EXPECT_EQ(Marks(view), "100000");
}

// The press toggles row 4 and the double-click event toggles it back, so the marks end unchanged.
// On the name the same events open the file once and leave row 4 focused.
TEST_F(ResultListViewTest, DoubleClicks)
{
    QSignalSpy launches(&view, &ResultListView::LaunchFileRequested);
    // On the row image: toggled twice, nothing opened.
    DoubleClick(IconPoint(4));
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(launches.count(), 0);
    // On the name: opened once, no mark.
    DoubleClick(NamePoint(4));
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(launches.count(), 1);
    EXPECT_EQ(view.FocusedRow(), 4);
}

// Space acts on the current index only, not on the selection, and not at all when there is no
// current index. Return and Enter each send one launch request.
TEST_F(ResultListViewTest, SpaceTogglesTheFocusedRowAndEnterOpens)
{
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);
    QSignalSpy launches(&view, &ResultListView::LaunchFileRequested);

    view.selectionModel()->clearCurrentIndex();
    QTest::keyClick(&view, Qt::Key_Space);  // no focused row
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(summaries.count(), 0);

    Focus(3);
    view.selectionModel()->select(view.Model().index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(Marks(view), "000100");
    EXPECT_EQ(summaries.count(), 1);
    EXPECT_EQ(view.SelectedRows(), std::vector<std::size_t>{3});  // selection untouched
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(Marks(view), "000000");

    // Space does not depend on the mouse gate.
    view.SetMouseToggleGate([] { return false; });
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(Marks(view), "000100");

    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter);
    EXPECT_EQ(launches.count(), 2);
    EXPECT_EQ(Marks(view), "000100");
}

// Ctrl+C sends its request only once at least one row is selected.
TEST_F(ResultListViewTest, CtrlCCopiesOnlyWithASelection)
{
    QSignalSpy copies(&view, &ResultListView::CopySelectedRequested);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 0);
    view.selectionModel()->select(view.Model().index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1);
}

// The open entries need a row cell under the point; the row image and the space below the rows do
// not count. The copy and export-selected entries need a selection, and the export-all entry needs
// rows.
TEST_F(ResultListViewTest, PopupEnabling)
{
    struct Case {
        const char* where;
        QPoint at;
        bool onRow;
    };
    const Case cases[] = {
        {"file name", NamePoint(2), true},
        {"other column", CellPoint(2, 3), true},
        {"row image", IconPoint(2), false},
        {"below the rows", BelowRows(), false},
    };
    for (const Case& c : cases) {
        view.PopupListViewPopup(c.at);
        EXPECT_EQ(view.popLaunchFile()->isEnabled(), c.onRow) << c.where;
        EXPECT_EQ(view.popOpenDir()->isEnabled(), c.onRow) << c.where;
    }

    view.PopupListViewPopup(NamePoint(0));
    EXPECT_FALSE(view.popCopySelected()->isEnabled());
    EXPECT_FALSE(view.popExportSelected()->isEnabled());
    EXPECT_TRUE(view.popExportAll()->isEnabled());

    view.selectionModel()->select(view.Model().index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.PopupListViewPopup(NamePoint(0));
    EXPECT_TRUE(view.popCopySelected()->isEnabled());
    EXPECT_TRUE(view.popExportSelected()->isEnabled());

    // Once the rows are cleared, no point is on a row and nothing is selected, so the row entries
    // and the export-all entry are all disabled.
    view.ClearRows();
    view.PopupListViewPopup(NamePoint(0));
    EXPECT_FALSE(view.popExportAll()->isEnabled());
    EXPECT_FALSE(view.popCopySelected()->isEnabled());
    EXPECT_FALSE(view.popLaunchFile()->isEnabled());
}

TEST_F(ResultListViewTest, PopupEntriesInOrderAndOpeningFollowsTheSwitch)
{
    QStringList names;
    for (QAction* action : view.PopupListView()->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(names, (QStringList{"popLaunchFile", "popOpenDir", "-", "popCopySelected",
                                  "popExportSelected", "popExportAll"}));
    EXPECT_EQ(view.popExportAll()->text(), "导出所有项...");

    auto rightClick = [&] {
        const QPoint at = NamePoint(0);
        // A context menu event sent straight to the viewport, with the same local point mapped to
        // global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    };
    rightClick();
    EXPECT_FALSE(view.PopupListView()->isVisible());  // not until the window has been idle once
    // Stands in for the window having been idle once. After it, a right click opens the popup, and
    // the launch entry is enabled for the row under the point.
    view.SetPopupAutoOpen(true);
    rightClick();
    EXPECT_TRUE(view.PopupListView()->isVisible());
    EXPECT_TRUE(view.popLaunchFile()->isEnabled());
    view.PopupListView()->close();
}

// Each entry is enabled first, because triggering a disabled QAction does nothing. Five triggers
// giving five signals, one of them launch and one export-all, shows each entry sends its own
// request.
TEST_F(ResultListViewTest, PopupEntriesEmitTheirRequests)
{
    QSignalSpy launch(&view, &ResultListView::LaunchFileRequested);
    QSignalSpy dir(&view, &ResultListView::OpenDirRequested);
    QSignalSpy copy(&view, &ResultListView::CopySelectedRequested);
    QSignalSpy exportSelected(&view, &ResultListView::ExportSelectedRequested);
    QSignalSpy exportAll(&view, &ResultListView::ExportAllRequested);
    for (QAction* action : {view.popLaunchFile(), view.popOpenDir(), view.popCopySelected(),
                            view.popExportSelected(), view.popExportAll()}) {
        action->setEnabled(true);
        action->trigger();
    }
    EXPECT_EQ(launch.count() + dir.count() + copy.count() + exportSelected.count() + exportAll.count(), 5);
    EXPECT_EQ(launch.count(), 1);
    EXPECT_EQ(exportAll.count(), 1);
}

TEST_F(ResultListViewTest, RowImagesAndBackgroundsAsPainted)
{
    const RgbColor savedAlt = AltGroupColor;
    // Row 5 has parity 1 and now also a check mark, so this shows that a check mark does not
    // replace the group colour. AllRowsChanged makes the view repaint with the new colour.
    AltGroupColor = {200, 120, 40};
    view.Model().ToggleEntry(5);  // parity 1, checked: still the group colour
    view.Model().AllRowsChanged();

    // No hover tint and no focus frame where the colours are read.
    view.viewport()->setAttribute(Qt::WA_Hover, false);
    view.selectionModel()->clearCurrentIndex();
    auto pixel = [&](const QPoint& at) {
        return view.viewport()->grab().toImage().pixelColor(at).toRgb();
    };
    const QColor base = view.palette().color(QPalette::Base);
    // The image sits where hit testing looks for it: a parity-0 sheet is
    // mid-grey at its centre, a parity-1 sheet near-white.
    EXPECT_EQ(pixel(IconPoint(3)), StateImage(0).toImage().pixelColor(6, 7));
    EXPECT_EQ(pixel(IconPoint(0)), StateImage(2).toImage().pixelColor(6, 7));
    EXPECT_NE(StateImage(0).toImage().pixelColor(6, 7), StateImage(2).toImage().pixelColor(6, 7));

    // Parity-1 rows 0 and 5 are filled with AltGroupColor, while parity-0 row 3 keeps the palette
    // base.
    EXPECT_EQ(pixel(CellPoint(0, 4)), QColor(200, 120, 40));
    EXPECT_EQ(pixel(CellPoint(5, 4)), QColor(200, 120, 40));
    EXPECT_EQ(pixel(CellPoint(3, 4)), base);

    // The busy look changes the palette base colour, and with it the parity-0 rows. Rows with the
    // group colour keep it, and switching the busy look off brings the base back.
    view.SetBusyLook(true);
    const QColor busy = view.palette().color(QPalette::Base);
    EXPECT_NE(busy, base);
    EXPECT_EQ(pixel(CellPoint(3, 4)), busy);
    EXPECT_EQ(pixel(CellPoint(0, 4)), QColor(200, 120, 40));
    view.SetBusyLook(false);
    EXPECT_EQ(pixel(CellPoint(3, 4)), base);

    AltGroupColor = savedAlt;
}

// Every image is 12 by 15 px, with a transparent top-right corner and an opaque bottom-left one.
// Images 2p and 2p + 1 are the unchecked and checked forms for parity p.
TEST(StateImages, SizeMaskAndCross)
{
    for (int i = 0; i < kStateImageCount; ++i) {
        const QImage image = StateImage(i).toImage();
        EXPECT_EQ(image.size(), QSize(12, 15));
        EXPECT_EQ(image.pixelColor(11, 0).alpha(), 0) << i;  // folded corner is transparent
        EXPECT_EQ(image.pixelColor(0, 14).alpha(), 255) << i;
    }
    // A checked image differs from its unchecked one across the middle.
    for (int parity : {0, 1}) {
        const QImage plain = StateImage(parity * 2).toImage();
        const QImage crossed = StateImage(parity * 2 + 1).toImage();
        EXPECT_NE(plain.pixelColor(6, 7), crossed.pixelColor(6, 7));
    }
}

TEST_F(ResultListViewTest, MarkingCommandsRunInTheFrame)
{
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);
    // For groups AAA, BB and C this checks every row except the last of each group: rows 0, 1 and
    // 3, that is 1 + 2 + 4 = 7 kB. The single-row group C stays unchecked.
    view.RunMarking(MarkingCommand::CheckFirst);
    EXPECT_EQ(Marks(view), "110100");
    ASSERT_EQ(summaries.count(), 1);
    EXPECT_EQ(summaries.at(0).at(0).toString(), "3 文件总计大小为 7 kB 已选择.");
    // After the command, the override cursor is gone and updates are enabled again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(view.updatesEnabled());

    view.RunMarking(MarkingCommand::CheckNone);
    // The opposite of CheckFirst: every row except the first of each group, rows 1, 2 and 4.
    view.RunMarking(MarkingCommand::CheckLast);
    EXPECT_EQ(Marks(view), "011010");
    view.RunMarking(MarkingCommand::CheckAll);
    EXPECT_EQ(Marks(view), "111111");
    // All six rows make 1 + 2 + … + 6 = 21 kB. Each of the four commands sent exactly one summary.
    EXPECT_EQ(view.List().CheckedSize(), 21u * 1024u);
    EXPECT_EQ(summaries.count(), 4);
}

TEST_F(ResultListViewTest, SelectionCommands)
{
    // Captures message boxes instead of showing them, so their text and style can be checked.
    test::ScriptedBoxer boxer;
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);

    for (MarkingCommand command : {MarkingCommand::CheckSelected, MarkingCommand::UncheckSelected}) {
        // With nothing selected, each command shows a warning box and returns before the frame, so
        // no summary is sent.
        view.RunMarking(command);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[0].Text, "没有文件被选中.");
    EXPECT_EQ(boxer.boxes[0].Flags, StyleForKind(MsgKind::Warning));
    EXPECT_EQ(summaries.count(), 0);  // the frame did not run

    // Row 1 is already checked, and rows 0, 1 and 4 are selected. Checking the selection leaves
    // row 1 checked and adds rows 0 and 4. Unchecking clears all three, and no further box
    // appears.
    view.Model().ToggleEntry(1);
    for (int row : {0, 1, 4})
        view.selectionModel()->select(view.Model().index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.RunMarking(MarkingCommand::CheckSelected);
    EXPECT_EQ(Marks(view), "110010");
    EXPECT_EQ(view.List().CheckedCount(), 3u);
    view.RunMarking(MarkingCommand::UncheckSelected);
    EXPECT_EQ(Marks(view), "000000");
    EXPECT_EQ(summaries.count(), 2);
    EXPECT_EQ(boxer.boxes.size(), 2u);
}

TEST_F(ResultListViewTest, FrameRestoresTheListWhenTheChangeFails)
{
    QSignalSpy summaries(&view, &ResultListView::CheckedSummaryChanged);
    bool ranInsideFrame = false;
    // Inside the frame, the cursor is busy and updates are off. The check on row 0 made before the
    // throw is kept: after the frame the view is restored and sends a summary for 1 kB.
    EXPECT_THROW(view.RunInMarkingFrame([&](ResultList& list) {
        ranInsideFrame = QGuiApplication::overrideCursor() &&
                         QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor &&
                         !view.updatesEnabled();
        list.CheckEntry(0);
        throw std::runtime_error("out of memory");
    }),
                 std::runtime_error);
    EXPECT_TRUE(ranInsideFrame);
    EXPECT_TRUE(view.updatesEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(summaries.count(), 1);
    EXPECT_EQ(summaries.at(0).at(0).toString(), "1 个文件大小为 1 kB 已选择.");
}

// Appending a non-empty batch inserts its rows with a single rowsInserted signal. The first 500
// rows follow the fixture's six, at rows 6 to 505, and the second batch starts at 506. The empty
// batch in between sends nothing.
TEST_F(ResultListViewTest, AppendingInBatches)
{
    QSignalSpy inserted(&view.Model(), &QAbstractItemModel::rowsInserted);
    std::vector<ResultRow> batch;
    for (int i = 0; i < 500; ++i)
        batch.push_back(Rows("A")[0]);
    view.AppendRows(std::vector<ResultRow>(batch));
    view.AppendRows({});
    view.AppendRows(std::move(batch));
    ASSERT_EQ(inserted.count(), 2);  // one insertion per batch, none for an empty one
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 6);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 505);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 506);
    EXPECT_EQ(view.Model().rowCount(), 1006);

    // Clearing removes every row and with it every check mark.
    view.ClearRows();
    EXPECT_EQ(view.Model().rowCount(), 0);
    EXPECT_EQ(view.List().CheckedCount(), 0u);
}

TEST_F(ResultListViewTest, ReorderAndRemoveKeepSelectionAndCounters)
{
    Focus(1);
    view.selectionModel()->select(view.Model().index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.Model().ToggleEntry(1);
    view.Model().ToggleEntry(5);

    // Row i takes the old row at position i of the list, so old rows 1 and 5 move to 4 and 0. The
    // selection, the focus and the marks all follow their rows.
    view.Model().ReorderRows({5, 4, 3, 2, 1, 0});
    EXPECT_EQ(view.SelectedRows(), std::vector<std::size_t>{4});
    EXPECT_EQ(view.FocusedRow(), 4);
    EXPECT_EQ(Marks(view), "100010");

    // Removing rows 0 and 2 drops checked row 0 (old row 5). The remaining checked row, old row 1
    // of 2048 bytes, moves from 4 to 2, and its selection goes with it.
    view.Model().RemoveRows({0, 2});
    EXPECT_EQ(view.Model().rowCount(), 4);
    EXPECT_EQ(view.SelectedRows(), std::vector<std::size_t>{2});
    EXPECT_EQ(view.List().CheckedCount(), 1u);
    EXPECT_EQ(view.List().CheckedSize(), 2048u);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Rows appended faster than the list lays them out are still where clicks,
// keys and scrolling expect them.
TEST(ResultListViewLayout, RowsAppendedBeforeTheirLayoutAreReachable)
{
    ResultListView view;
    view.resize(600, 200);
    view.AppendRows(Rows("AB"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The next timed layout is a minute away, so the rows appended below stay without a layout
    // while the test runs.
    view.SetMinLayoutInterval(60 * 1000);
    view.doItemsLayout();  // the next layout is a minute away now
    const int scrollMaxBefore = view.verticalScrollBar()->maximum();

    for (int batch = 0; batch < 5; ++batch) {
        view.AppendRows(Rows("CCDD"));
        QCoreApplication::processEvents();
    }
    // Two rows plus five batches of four gives 22. The scroll range stays the same because no
    // layout has run yet.
    ASSERT_EQ(view.RowCount(), 22u);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), scrollMaxBefore);  // not laid out yet

    const QModelIndex last = view.Model().index(21, 0);
    // scrollTo on a row not yet laid out makes the view lay it out, so the scroll range grows and
    // row 21's image can be hit.
    view.scrollTo(last);
    EXPECT_GT(view.verticalScrollBar()->maximum(), scrollMaxBefore);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.StateIconRect(21).center());
    EXPECT_TRUE(view.List().Row(21).Checked);
    EXPECT_EQ(view.List().CheckedCount(), 1u);

    // Keys reach new rows too.
    view.AppendRows(Rows("E"));
    // Row 22 was appended without a layout. End still moves the focus onto it.
    view.selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.FocusedRow(), 22);
}

TEST(ResultListViewLayout, DeferredRowsAreLaidOutByTheTimer)
{
    ResultListView view;
    view.resize(600, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // With a 30 ms interval, the timer lays out the 20 rows appended after the forced layout. The
    // 100 px view cannot show them all, so the scroll range grows within the two-second wait.
    view.SetMinLayoutInterval(30);
    view.AppendRows(Rows("AB"));
    QCoreApplication::processEvents();
    view.doItemsLayout();
    const int scrollMaxBefore = view.verticalScrollBar()->maximum();
    view.AppendRows(Rows("CCCCCCCCCCDDDDDDDDDD"));
    QTRY_VERIFY_WITH_TIMEOUT(view.verticalScrollBar()->maximum() > scrollMaxBefore, 2000);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(AltGroupColor, TakenFromTheSystemWindowColour)
{
    const QPalette saved = QGuiApplication::palette();
    const RgbColor savedAlt = AltGroupColor;
    QPalette dark = saved;
    // For a base colour of (16, 16, 16), the derived group colour is (50, 50, 50). Both globals
    // are put back afterwards, so later tests see the system palette and colour.
    dark.setColor(QPalette::Base, QColor(16, 16, 16));
    QGuiApplication::setPalette(dark);
    InitAltGroupColorFromSystem();
    EXPECT_EQ(AltGroupColor, (RgbColor{50, 50, 50}));
    QGuiApplication::setPalette(saved);
    AltGroupColor = savedAlt;
}

}  // namespace
}  // namespace qx
