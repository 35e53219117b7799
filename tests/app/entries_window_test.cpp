// The result list's commands in the window: sorting by a header click,
// copying, exporting and opening entries.
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "form_fixture.h"
#include "results/entry_line.h"
#include "results/export_entries.h"
#include "results/result_sort.h"
#include "support/disk_files.h"
#include "support/recording_desktop_services.h"
#include "support/scripted_save_dialog.h"

namespace qx::test {
namespace {

// Builds one listed row for the window tests. CrcText takes only the last digit of the size, so
// sizes 30, 10 and 20 all get "00000000". Parity is passed in so that the caller decides how
// groups alternate; a1/a2 get 1, b 0, c 1.
ResultRow Row(const std::string& name, std::int64_t size, std::uint8_t parity, bool checked = false)
{
    ResultRow row;
    row.Name = name;
    row.Folder = "/data/" + name + "/";
    row.Size = size;
    row.DateText = "03/05/24 10:00:00";
    row.CrcText = "0000000" + std::to_string(size % 10);
    row.Parity = parity;
    row.Checked = checked;
    return row;
}

// Fixture with helpers that fill the result list, read it back as one string, and drive selection,
// focus and header clicks the way a user would.
class EntriesWindowTest : public FormTest {
protected:
    // Three groups of sizes 30, 10, 20 after a search with size and CRC-32.
    void ThreeGroups()
    {
        form.ListView1->AppendRows({Row("a1", 30, 1), Row("a2", 30, 1, true), Row("b1", 10, 0), Row("b2", 10, 0),
                                    Row("c1", 20, 1), Row("c2", 20, 1)});
        // Size must be a compare criterion, or a click on the size column would not sort (column
        // 0, the name, is refused further down).
        CompareCriteria = ccSize | ccCRC;
        SortState = kSortNone;
        // Passing false leaves the form out of the running-search state, so header clicks and list
        // commands are accepted.
        form.SetFormState(false);
    }
    // Encodes each row as name, "*" if checked, then parity, plus a space. The freshly filled list
    // reads "a11 a2*1 b10 b20 c11 c21 ", so one string comparison checks order, check marks and
    // group parity together.
    std::string Names() const
    {
        std::string names;
        for (const ResultRow& row : form.ResultRows())
            names += row.Name + (row.Checked ? "*" : "") + std::to_string(row.Parity) + " ";
        return names;
    }
    void Select(std::initializer_list<int> rows)
    {
        for (int row : rows)
            form.ListView1->selectionModel()->select(form.ListView1->model()->index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // NoUpdate moves only the current index, so a row gets focus without being selected; the open
    // commands act on that focused row.
    void Focus(int row)
    {
        form.ListView1->selectionModel()->setCurrentIndex(form.ListView1->model()->index(row, 0),
                                                          QItemSelectionModel::NoUpdate);
    }
    // Clicks the middle of the section. sectionViewportPosition already allows for horizontal
    // scrolling, so the point lands on the intended column.
    void ClickHeader(int column)
    {
        QHeaderView* header = form.ListView1->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    RecordingShell shell;
    RecordingClipboard clipboard;
    ScriptedSaveDialog saveDialog;
};

TEST_F(EntriesWindowTest, HeaderClicksSortAllowedColumnsAndSelectionFollows)
{
    ThreeGroups();
    Select({0});
    const std::string unsorted = Names();
    ClickHeader(0);  // name: not a criterion
    ClickHeader(1);  // path: never
    EXPECT_EQ(Names(), unsorted);
    EXPECT_EQ(SortState, kSortNone);

    // Ascending by size gives b(10), c(20), a(30). Parity is renumbered from 1 per group in the
    // new order, so b becomes 1, c 0 and a 1.
    ClickHeader(2);
    EXPECT_EQ(Names(), "b11 b21 c10 c20 a11 a2*1 ");  // renumbered from parity 1
    // The selected row a1 moves from index 0 to index 4 after the sort.
    EXPECT_EQ(form.ListView1->SelectedRows(), std::vector<std::size_t>{4});  // a1 went along
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.ListView1->updatesEnabled());
    ClickHeader(2);
    EXPECT_EQ(Names(), "a11 a2*1 c10 c20 b11 b21 ");
    EXPECT_EQ(SortState, 2 | kSortDescending);
    // The model serves the reordered rows, so row 2 now displays c1.
    EXPECT_EQ(form.ListView1->model()->data(form.ListView1->model()->index(2, 0), Qt::DisplayRole).toString(), "c1");

    // While a search runs the rows stay as they are.
    form.SetFormState(true);
    ClickHeader(4);
    EXPECT_EQ(Names(), "a11 a2*1 c10 c20 b11 b21 ");
    form.SetFormState(false);

    // Find starts with no column sorted.
    AddFolder(tree.Dir("empty"));
    form.ButtonRun->click();
    EXPECT_EQ(SortState, kSortNone);
}

// A list large enough to be sorted beside the window: the window's loop runs
// meanwhile, a close asked for then waits for the sort, and a header click
// delivered then starts no second sort over the first.
TEST_F(EntriesWindowTest, ALargeListSortsBesideTheWindowAndACloseWaitsForIt)
{
    constexpr int kGroups = 15000;
    std::vector<ResultRow> rows;
    for (int g = 0; g < kGroups; ++g) {
        // 7919 shares no factor with 15000, so g to size is a permutation of 0..14999. Each size
        // then forms exactly one two-row group, and sorted group k must have size k.
        const std::int64_t size = (g * 7919) % kGroups;
        const std::uint8_t parity = g % 2 == 0 ? 1 : 0;
        // Only x5 is checked, so the sort must carry exactly one check mark along (asserted
        // below).
        rows.push_back(Row("x" + std::to_string(g), size, parity, g == 5));
        rows.push_back(Row("y" + std::to_string(g), size, parity));
    }
    form.ListView1->AppendRows(std::move(rows));
    CompareCriteria = ccSize | ccCRC;
    SortState = kSortNone;
    form.SetFormState(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    bool ranDuringTheSort = false;
    // A zero timer fires only when the event loop runs. Because the sort keeps the loop running,
    // this fires mid-sort: it asks for a close and clicks the header again.
    QTimer::singleShot(0, &form, [&] {
        ranDuringTheSort = true;
        form.close();
        ClickHeader(2);
    });
    // The call returns only after the sort has finished. The timer's flag shows events were served
    // meanwhile, and the ascending state shows the nested click started no descending sort.
    form.ListView1ColumnClick(kSizeColumn);
    EXPECT_TRUE(ranDuringTheSort);
    EXPECT_FALSE(form.isVisible());  // closed once the sort was done
    EXPECT_EQ(SortState, kSizeColumn);

    const RowsView sorted = form.ResultRows();
    ASSERT_EQ(sorted.size(), 2u * kGroups);
    std::uint32_t checked = 0;
    for (std::size_t i = 0; i < sorted.size(); i += 2) {
        EXPECT_EQ(sorted[i].Size, static_cast<std::int64_t>(i / 2)) << i;
        // Dropping the first letter pairs x<g> with y<g>, proving both rows of a group stayed
        // adjacent.
        EXPECT_EQ(sorted[i].Name.substr(1), sorted[i + 1].Name.substr(1)) << i;
        EXPECT_EQ(sorted[i].Parity, (i / 2) % 2 == 0 ? 1 : 0) << i;
        checked += sorted[i].Checked + sorted[i + 1].Checked;
    }
    EXPECT_EQ(checked, 1u);
    EXPECT_TRUE(form.ListView1->updatesEnabled());
}

TEST_F(EntriesWindowTest, CtrlCCopiesTheSelectedLines)
{
    ThreeGroups();
    form.ListView1->setFocus();
    // With nothing selected, Ctrl+C must leave the clipboard untouched.
    QTest::keyClick(form.ListView1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard.texts.empty());  // nothing selected

    Select({1, 2, 5});
    QTest::keyClick(form.ListView1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(clipboard.texts.size(), 1u);
    // The copied text is the selected lines in list order, each ending in CRLF, including the last
    // line.
    EXPECT_EQ(clipboard.texts[0], EntryLine(form.ResultRows()[1]) + "\r\n" + EntryLine(form.ResultRows()[2]) +
                                      "\r\n" + EntryLine(form.ResultRows()[5]) + "\r\n");
    EXPECT_EQ(clipboard.texts[0].substr(0, 2), "11");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EntriesWindowTest, ExportThroughTheSaveDialog)
{
    ThreeGroups();
    form.ListView1->popExportSelected()->trigger();
    EXPECT_TRUE(saveDialog.calls.empty());  // no selection, no dialog

    // Filter index 0 is "Text files", so ".txt" is appended to the chosen name "list".
    saveDialog.Choose(tree.Root() + "list", 0);
    form.ListView1->popExportAll()->trigger();
    ASSERT_EQ(saveDialog.calls.size(), 1u);
    EXPECT_EQ(saveDialog.calls[0].Title, "Choose a file to export the entries to");
    EXPECT_EQ(saveDialog.calls[0].Filters, QStringList({"Text files (*.txt)", "All files (*.*) (*)"}));
    std::string all;
    for (const ResultRow& row : form.ResultRows())
        all += EntryLine(row) + "\r\n";
    EXPECT_EQ(Content(tree.Root() + "list.txt"), all);

    Select({3});
    saveDialog.Choose(tree.Root() + "list", 1);  // "All files": no ".txt"
    form.ListView1->popExportSelected()->trigger();
    EXPECT_EQ(Content(tree.Root() + "list"), EntryLine(form.ResultRows()[3]) + "\r\n");

    // Every write to /dev/full fails, so the export error path must report the failure in an error
    // box and restore the cursor.
    saveDialog.Choose("/dev/full", 1);
    form.ListView1->popExportAll()->trigger();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    EXPECT_EQ(boxer.boxes[0].Caption, "Error");
    EXPECT_EQ(boxer.boxes[0].Text, "Could not export entries (I/O-Error 112 occured).");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EntriesWindowTest, OpeningTheFocusedEntry)
{
    ThreeGroups();
    // The rows' files on disk.
    std::vector<ResultRow> onDisk;
    // Each row is repointed at a real file under the test tree, named like the row inside a folder
    // of its own name. This lets the existence checks in the open commands pass.
    for (ResultRow row : form.ResultRows()) {
        row.Folder = tree.Root() + row.Name + "/";
        tree.File(row.Name + "/" + row.Name, "x");
        onDisk.push_back(std::move(row));
    }
    form.ListView1->ClearRows();
    form.ListView1->AppendRows(std::move(onDisk));
    form.SetFormState(false);
    const std::string root = tree.Root();
    // Nothing has focus yet, so launching must not reach the shell.
    form.ListView1->popLaunchFile()->trigger();
    EXPECT_TRUE(shell.calls.empty());  // no focused row

    // Row 2 is b1, since the list still has ThreeGroups' order.
    Focus(2);
    form.ListView1->setFocus();
    // Return launches the focused file. The shell records the file together with the folder it is
    // started in.
    QTest::keyClick(form.ListView1, Qt::Key_Return);
    form.ListView1->popOpenDir()->trigger();
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"file " + root + "b1/b1 in " + root + "b1/", "folder " + root + "b1/"}));
    EXPECT_TRUE(boxer.boxes.empty());

    // A file deleted meanwhile, then its folder: a message names it, the
    // shell is not asked.
    shell.calls.clear();
    std::remove((root + "b1/b1").c_str());
    // The file is checked before the shell is asked, and a missing file yields a message naming
    // its full path.
    form.ListView1->popLaunchFile()->trigger();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    EXPECT_EQ(boxer.boxes[0].Caption, "Error");
    EXPECT_EQ(boxer.boxes[0].Text.toStdString(), "The file \"" + root + "b1/b1\" does not exist any more.");
    ::rmdir((root + "b1").c_str());
    form.ListView1->popOpenDir()->trigger();
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), "The folder \"" + root + "b1/\" does not exist any more.");
    EXPECT_TRUE(shell.calls.empty());

    // A double click opens, except on the row image (which toggles twice).
    shell.calls.clear();
    // Sends the full press, release, double-click, release sequence directly to the viewport, as a
    // real double click would arrive.
    auto doubleClick = [&](const QPoint& at) {
        QWidget* viewport = form.ListView1->viewport();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    };
    // Each click on the state image toggles the check mark, so c1 ends unchecked and nothing is
    // opened.
    doubleClick(form.ListView1->StateIconRect(4).center());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(form.ResultRows()[4].Checked);
    // Column 2 of row 4 is c1's size cell, an ordinary cell where a double click opens the file.
    const QRect size = form.ListView1->visualRect(form.ListView1->model()->index(4, 2));
    doubleClick(size.center());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"file " + root + "c1/c1 in " + root + "c1/"});
}

// The window's export of a search and quorvix-find's output of the same
// search are the same bytes.
TEST_F(EntriesWindowTest, ExportMatchesTheCommandLine)
{
    tree.File("one/a b.txt", "same content");
    tree.File("two/a b.txt", "same content");
    tree.File("two/odd\xff name.bin", "other");
    tree.File("three/copy", "other");
    tree.File("three/single", "alone");
    AddFolder(tree.Root());
    form.ButtonRun->click();
    // The two "a b.txt" files form one group, the two "other" files a second, and "single" is
    // unique, giving four rows.
    ASSERT_EQ(form.ResultRowCount(), 4);

    saveDialog.Choose(tree.Root() + "export.txt", 0);
    form.ListView1->popExportAll()->trigger();

    std::string fromCli;
    // Both paths are wrapped in single quotes so the shell passes them unsplit.
    const std::string command = std::string("'" QUORVIX_BINARY_DIR "/quorvix-find' '") + tree.Root() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    // Reads until fread returns 0, keeping raw bytes so that the name that is not valid text
    // survives unchanged.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        fromCli.append(buffer, n);
    // pclose returns the command's wait status; 0 means it exited normally with code 0.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(Content(tree.Root() + "export.txt"), fromCli);
    EXPECT_NE(fromCli.find("odd\xff name.bin"), std::string::npos);
}

}  // namespace
}  // namespace qx::test
