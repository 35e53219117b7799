// The Delete and Move buttons of the window: the boxes they show, the
// destination dialog, and the list and status area afterwards.
#include <sys/stat.h>

#include "form_fixture.h"
#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/marking.h"
#include "results/single_entries.h"
#include "support/disk_files.h"

namespace qx::test {
namespace {

// Real file operations except that moving fails with a chosen error.
class FailingMoves final : public RealFileOps {
public:
    // Registers itself with the form on construction and unregisters in the destructor, so declare
    // it inside the test body where the form outlives it.
    explicit FailingMoves(int err) : err_(err) { TForm1::SetFileOps(this); }
    ~FailingMoves() override { TForm1::SetFileOps(nullptr); }
    int MoveListed(const std::string&, const FileIdentity&, const std::string&, const std::string&) override
    {
        return err_;
    }

private:
    int err_;
};

// Shared setup for the delete and move tests: a list built from real files in the temporary tree,
// with the form switched to idle so the results buttons accept clicks.
class FilesWindowTest : public FormTest {
protected:
    // Two pairs of duplicates on disk, the second copy of each checked.
    void TwoPairs()
    {
        // Creates four files in this order: one/a.txt, one/b.txt, two/a.txt, two/b.txt, which
        // become files[0] to files[3]; the a files are 4 bytes and the b files 6 bytes.
        for (const char* copy : {"one", "two"}) {
            files.push_back(tree.File(std::string(copy) + "/a.txt", "aaaa"));
            files.push_back(tree.File(std::string(copy) + "/b.txt", "bbbbbb"));
        }
        // Rows are grouped by parity: files[0] and files[2] form the group with parity 1 and
        // files[1] and files[3] the one with parity 0; only the copies under two are checked, so
        // each group keeps one unchecked file.
        form.ListView1->AppendRows({RowForFile(files[0], 1, false), RowForFile(files[2], 1, true),
                                    RowForFile(files[1], 0, false), RowForFile(files[3], 0, true)});
        form.SetFormState(false);  // the list and its buttons become usable
    }
    // Counts the rows the view's model holds, so tests can check it agrees with the form's own row
    // count after rows are removed.
    int ViewRows() const { return form.ListView1->model()->rowCount(); }

    std::vector<std::string> files;
};

TEST_F(FilesWindowTest, DeleteButtonDeletesAndTheListFollows)
{
    TwoPairs();
    boxer.Answer(IDYES);  // confirmation
    boxer.Answer(IDYES);  // remove the single rows
    form.ButtonDelete->click();

    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[0].Caption, QString::fromUtf8("确认"));
    // The checked files are 4 + 6 = 10 bytes, which the message shows as 0 kB: whole kilobytes,
    // rounded down.
    EXPECT_TRUE(boxer.boxes[0].Text.startsWith("You're about to delete 2 files with a total size of 0 kB."));
    EXPECT_FALSE(Exists(files[2]));
    EXPECT_FALSE(Exists(files[3]));
    EXPECT_TRUE(Exists(files[0]));
    EXPECT_TRUE(Exists(files[1]));
    // Both checked rows are gone and the Yes to the second box also removed the two rows left
    // alone in their groups, so both the list and the view are empty.
    EXPECT_EQ(form.ResultRowCount(), 0);
    EXPECT_EQ(ViewRows(), 0);
    EXPECT_FALSE(form.Busy());
    EXPECT_EQ(form.LabelStatus->text(), QString::fromUtf8("状态:空闲"));
    EXPECT_EQ(form.LabelPercent->text(), "0%");
    EXPECT_EQ(form.Animate1->Clip(), Animation::None);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Same delete as above, but answering No to the second box keeps the two unchecked rows, files[0]
// and files[1], each now the only row of its group.
TEST_F(FilesWindowTest, SingleRowsKeptOnNoStayInTheView)
{
    TwoPairs();
    boxer.Answer(IDYES);
    boxer.Answer(IDNO);
    form.ButtonDelete->click();
    EXPECT_EQ(form.ResultRowCount(), 2);
    EXPECT_EQ(ViewRows(), 2);
    // Two one-row groups, told apart by their parity.
    EXPECT_NE(form.ResultRows()[0].Parity, form.ResultRows()[1].Parity);
    EXPECT_EQ(form.LabelStatus->text(), QString::fromUtf8("未选择文件.(点击图标选择删除文件)"));
}

TEST_F(FilesWindowTest, SystemFolderQuestionIsItsOwnBox)
{
    // The second row points into a folder under /usr/share that is not created on disk; its path
    // alone brings up the warning box.
    form.ListView1->AppendRows({RowForFile(tree.File("k/x", "x"), 1, false), [] {
                                    ResultRow r;
                                    r.Folder = "/usr/share/quorvix-none/";
                                    r.Name = "x";
                                    r.Parity = 1;
                                    r.Checked = true;
                                    return r;
                                }()});
    form.SetFormState(false);
    boxer.Answer(IDYES);
    // Cancel on the warning stops the delete, so both rows remain.
    boxer.Answer(IDCANCEL);
    form.ButtonDelete->click();
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[1].Caption, QString::fromUtf8("警告"));
    EXPECT_EQ(boxer.boxes[1].Flags, static_cast<unsigned>(MB_YESNOCANCEL | MB_ICONWARNING));
    EXPECT_TRUE(boxer.boxes[1].Text.startsWith(QString::fromUtf8("你必须检查您的Windows或程序文件的文件")));
    EXPECT_EQ(form.ResultRowCount(), 2);
}

TEST_F(FilesWindowTest, MoveAsksForTheDestinationAndMoves)
{
    TwoPairs();
    // The destination folder is not created beforehand; the dialog is called with MustExist false.
    const std::string dest = tree.Root() + "backup";
    picker.Choose(dest);
    boxer.Answer(IDYES);  // confirmation
    boxer.Answer(IDNO);   // keep single rows
    form.ButtonMove->click();

    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].Caption, "Select destination folder");
    EXPECT_EQ(picker.calls[0].Root, "");
    EXPECT_EQ(picker.calls[0].Initial, "");
    EXPECT_FALSE(picker.calls[0].MustExist);
    EXPECT_TRUE(picker.calls[0].NewStyle);
    EXPECT_TRUE(boxer.boxes[0].Text.startsWith("You're about to move 2 files"));
    EXPECT_FALSE(Exists(files[2]));
    // The moved file is found at the destination path with its whole original path appended, not
    // just its name.
    EXPECT_TRUE(Exists(dest + files[2]));
    EXPECT_TRUE(Exists(dest + files[3]));
    // The two checked rows left the view and the No to the single-rows question kept the other
    // two.
    EXPECT_EQ(ViewRows(), 2);
    EXPECT_FALSE(form.Busy());
}

TEST_F(FilesWindowTest, DiskFullStopsTheMoveWithItsError)
{
    TwoPairs();
    // Every move now fails with a full disk; only the confirmation is scripted because no further
    // question is expected.
    FailingMoves ops(ENOSPC);
    picker.Choose(tree.Root() + "backup");
    boxer.Answer(IDYES);
    form.ButtonMove->click();
    ASSERT_EQ(boxer.boxes.size(), 2u);  // no summary warning, no single rows
    EXPECT_EQ(boxer.boxes[1].Caption, "Error");
    EXPECT_TRUE(boxer.boxes[1].Text.startsWith("The destination drive is full, no more files will be moved.\r\n"
                                               "Free up 0 kB of space"));
    // The error also sets the global abort flag, while the file stays in place and all four rows
    // remain listed.
    EXPECT_TRUE(AbortFlag);
    EXPECT_TRUE(Exists(files[2]));
    EXPECT_EQ(ViewRows(), 4);
    EXPECT_FALSE(form.Busy());
}

// No folder is chosen here, so the picker cancels; exactly one box is shown and nothing on disk or
// in the list changes.
TEST_F(FilesWindowTest, MoveCancelledInTheDialogChangesNothing)
{
    TwoPairs();
    boxer.Answer(IDYES);
    form.ButtonMove->click();
    EXPECT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(boxer.boxes.size(), 1u);
    EXPECT_TRUE(Exists(files[2]));
    EXPECT_EQ(ViewRows(), 4);
}

TEST_F(FilesWindowTest, FullyCheckedGroupIsBroughtIntoViewAndFocused)
{
    std::vector<ResultRow> rows;
    // One hundred groups of two rows each, so group g occupies rows 2g and 2g+1; the parity
    // alternates between neighbouring groups.
    for (int g = 0; g < 100; ++g)
        for (int copy = 0; copy < 2; ++copy) {
            ResultRow r;
            r.Folder = "/data/" + std::to_string(copy) + "/";
            r.Name = "f" + std::to_string(g);
            r.Parity = static_cast<std::uint8_t>((g + 1) & 1);
            // Group 80 is checked in full, rows 160 and 161; in group 3 only row 7 is checked,
            // which leaves that group a kept file.
            r.Checked = g == 80 || (g == 3 && copy == 1);
            rows.push_back(r);
        }
    form.ListView1->AppendRows(std::move(rows));
    form.SetFormState(false);
    form.ListView1->selectionModel()->select(form.ListView1->model()->index(5, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // No to the warning about fully checked groups cancels the delete, so all 200 rows stay.
    boxer.Answer(IDNO);
    form.ButtonDelete->click();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    EXPECT_TRUE(boxer.boxes[0].Text.startsWith("In some cases you have checked all files of a pair."));
    // The current row moves to 160, the first row of the first fully checked group, even though
    // row 5 was selected.
    EXPECT_EQ(form.ListView1->currentIndex().row(), 160);
    const QRect r = form.ListView1->visualRect(form.ListView1->model()->index(160, 0));
    EXPECT_TRUE(form.ListView1->viewport()->rect().contains(r));
    // The row's top equals one row height, so exactly row 159 shows above it.
    EXPECT_EQ(r.top(), r.height());  // one row of the group before shows above it
    // The selection is left as it was.
    EXPECT_EQ(form.ListView1->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(form.ResultRowCount(), 200);
}

// From a search to the disk: the rows the search lists carry what the
// files were, and delete finds them unchanged.
TEST_F(FilesWindowTest, DeletesWhatASearchFound)
{
    // Three identical 5000-byte files form one group once the search has run.
    for (const char* copy : {"one", "two", "three"})
        files.push_back(tree.File(std::string(copy) + "/song.mp3", std::string(5000, 's')));
    AddFolder(tree.Root());
    form.ButtonRun->click();
    ASSERT_EQ(form.ResultRowCount(), 3);
    // Checks every row of the group but the first, so two of the three files are to be deleted.
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    boxer.Answer(IDYES);  // confirmation
    form.ButtonDelete->click();

    // One row is left alone in its group: kept, as the single-row question
    // was answered No.
    EXPECT_EQ(form.ResultRowCount(), 1);
    ASSERT_EQ(boxer.boxes.size(), 2u);
    // The second box is the question about rows left alone in their group.
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), std::string(kMsgRemoveSingles));
    int left = 0;
    for (const std::string& f : files)
        left += Exists(f);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(Exists(form.ResultRows()[0].FullPath()));
    // No box reports files that could not be deleted, so both deletions succeeded on the files as
    // the search had recorded them.
    for (const RecordedBox& b : boxer.boxes)
        EXPECT_NE(b.Text.toStdString(), std::string(kMsgSomeNotDeleted));
}

}  // namespace
}  // namespace qx::test
