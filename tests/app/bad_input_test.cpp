// The window under bad input: folders that vanished or carry odd names,
// extreme options, and the user pressing things at the wrong time. The
// window must never stay busy, crash, or lose the result list.
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "form_fixture.h"
#include "search/run_checks.h"
#include "search/walk.h"

namespace qx::test {
namespace {

std::string S(std::string_view v)
{
    return std::string(v);
}

class BadInputTest : public FormTest {
protected:
    // Two equal files in `a` and `b`, one other file.
    void MakeGroup(const std::string& a = "a", const std::string& b = "b")
    {
        tree.File(a + "/one.txt", "same content here");
        tree.File(b + "/two.txt", "same content here");
        tree.File(b + "/other.txt", "something else entirely");
    }

    void ExpectIdle()
    {
        EXPECT_FALSE(form.Busy());
        EXPECT_TRUE(form.ButtonRun->isEnabled());
        EXPECT_FALSE(form.ButtonCancel->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // Runs `action` once, at the first message-loop step of the next search.
    void AtFirstStep(std::function<void()> action)
    {
        observer.onStep = [this, action, done = false]() mutable {
            if (!done) {
                done = true;
                action();
            }
        };
        form.SetSearchObserver(&observer);
    }
};

// A folder removed after it was added: the check names it, nothing starts,
// and the rows of the last search stay.
TEST_F(BadInputTest, FolderDeletedAfterAddingIsReportedAndTheListStays)
{
    MakeGroup();
    const std::string extra = tree.Dir("extra");
    AddFolder(tree.Root() + "a", false);
    AddFolder(tree.Root() + "b", false);
    AddFolder(extra, false);
    form.ButtonRun->click();
    ASSERT_EQ(form.ResultRowCount(), 2);

    std::filesystem::remove_all(extra);
    form.ButtonRun->click();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The directory \"" + extra + "\" doesn't exist."});
    EXPECT_EQ(form.ResultRowCount(), 2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
    ExpectIdle();
}

// Folder names with an ampersand, markup and a line break are searched like
// any other; the rows keep the exact names and show them on one line.
TEST_F(BadInputTest, OddFolderNamesAreSearchedAndShownOnOneLine)
{
    const std::string odd = "a&b <i>x</i>\nnext";
    MakeGroup(odd, "plain");
    AddFolder(tree.Root());
    std::vector<std::string> walkTexts;
    observer.onStatus = [&](const std::string& t) { walkTexts.push_back(t); };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    EXPECT_TRUE(boxer.boxes.empty());
    ASSERT_EQ(form.ResultRowCount(), 2);
    ExpectIdle();

    bool sawOdd = false;
    for (int i = 0; i < 2; ++i) {
        const ResultRow& row = form.ResultRows()[static_cast<std::size_t>(i)];
        const QModelIndex folderCell = form.ListView1->model()->index(i, 1);
        const QString shown = folderCell.data(Qt::DisplayRole).toString();
        EXPECT_FALSE(shown.contains(u'\n')) << shown.toStdString();
        if (row.Folder == tree.Root() + odd + "/") {
            sawOdd = true;
            EXPECT_EQ(shown.toStdString(), tree.Root() + "a&b <i>x</i>?next/");
        }
    }
    EXPECT_TRUE(sawOdd);
    // One line high rows, whatever the name.
    const int rowHeight = form.ListView1->sizeHintForRow(0);
    EXPECT_LT(rowHeight, 2 * form.ListView1->fontMetrics().height());
    // The walk reported the odd folder with its name untouched.
    bool walkNamedIt = false;
    for (const std::string& t : walkTexts)
        walkNamedIt |= t.find(odd) != std::string::npos;
    EXPECT_TRUE(walkNamedIt);

    // The folder list shows the entry on one line too, and Find still uses
    // the exact name.
    form.CLBoxFo->clear();
    AddFolder(tree.Root() + odd, true);
    AddFolder(tree.Root() + "plain", true);
    EXPECT_EQ(form.CLBoxFo->sizeHintForRow(0), form.CLBoxFo->sizeHintForRow(1));
    form.ButtonRun->click();
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_EQ(form.ResultRowCount(), 2);
}

// Masks that take everything or nothing, and the size limit (which names
// the files to leave out) at its top in MB, also beyond it as a stored value
// can be.
TEST_F(BadInputTest, ExtremeMasksAndSizeLimit)
{
    MakeGroup();
    const std::string noFiles = S(kMsgNoFiles) + S(kMsgCannotGoOn);
    struct Case {
        const char* Name;
        const char* Include;  // nullptr: none
        const char* Exclude;
        int LimitOp;          // -1: no size limit, else the operator's index
        bool PickMB;          // the user picks MB (clamping the value), else MB is only set
        int Rows;
        std::vector<std::string> Boxes;
    };
    const Case cases[] = {
        {"include *", "*", nullptr, -1, false, 2, {}},
        {"exclude *", nullptr, "*", -1, false, 0, {noFiles}},
        {"leave out below the largest MB limit", nullptr, nullptr, 0, true, 0, {noFiles}},
        {"leave out above the largest MB limit", nullptr, nullptr, 1, true, 2, {}},
        {"leave out equal to the largest MB limit", nullptr, nullptr, 2, true, 2, {}},
        {"leave out below 2147483647 MB", nullptr, nullptr, 0, false, 0, {noFiles}},
        {"leave out above 2147483647 MB", nullptr, nullptr, 1, false, 2, {}},
    };
    AddFolder(tree.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedBoxer local;
        form.CLBoxLiMa->clear();
        form.CLBoxExMa->clear();
        if (c.Include)
            form.CLBoxLiMa->AddEntry(QString::fromUtf8(c.Include), true);
        if (c.Exclude)
            form.CLBoxExMa->AddEntry(QString::fromUtf8(c.Exclude), true);
        form.CheckBoxLimitSize->setChecked(c.LimitOp >= 0);
        if (c.LimitOp >= 0) {
            form.ComboBoxLimitSize->setCurrentIndex(c.LimitOp);
            form.SpinEditLimitSize->setMaximum(2147483647);
            form.SpinEditLimitSize->setValue(2147483647);
            form.ComboBoxLimitSizeUnit->setCurrentIndex(2);
            if (c.PickMB)
                form.ComboBoxLimitSizeUnitChange();
            ASSERT_EQ(form.SpinEditLimitSize->value(), c.PickMB ? 2047 : 2147483647);
        }
        form.ButtonRun->click();
        std::vector<std::string> texts;
        for (const RecordedBox& b : local.boxes)
            texts.push_back(b.Text.toStdString());
        EXPECT_EQ(texts, c.Boxes);
        EXPECT_EQ(form.ResultRowCount(), c.Rows);
        ExpectIdle();
    }
}

// While busy: Cancel a second time, Esc again, and Find cannot start a
// second run; the one run ends normally.
TEST_F(BadInputTest, CancelTwiceAndFindWhileBusy)
{
    MakeGroup();
    AddFolder(tree.Root());
    int walkStarts = 0;
    observer.onStatus = [&](const std::string& t) { walkStarts += t == S(kStatusWalkStart); };
    AtFirstStep([&] {
        EXPECT_FALSE(form.ButtonRun->isEnabled());
        form.ButtonRun->click();
        QTest::keyClick(form.ButtonRun, Qt::Key_Space);
        QTest::keyClick(form.ButtonRun, Qt::Key_Return);
        PressCancel(IDYES);
        form.ButtonCancel->click();  // disabled now
        QTest::keyClick(&form, Qt::Key_Escape);
        QApplication::processEvents();
    });
    form.ButtonRun->click();
    EXPECT_EQ(walkStarts, 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{S(kMsgReallyAbort)});
    EXPECT_TRUE(AbortFlag);
    ExpectIdle();

    // Esc while idle asks nothing.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(boxer.boxes.size(), 1u);
}

// Shrinking the window to its minimum while a search runs: the status area
// keeps its height, nothing gets a negative size, the run finishes with its
// rows; growing again restores the layout.
TEST_F(BadInputTest, MinimumSizeWhileBusy)
{
    MakeGroup();
    AddFolder(tree.Root());
    form.CheckBoxStatus->setChecked(false);  // detailed texts: paths get shortened to no room
    AtFirstStep([&] {
        form.resize(form.minimumSize());
        QApplication::processEvents();
    });
    form.ButtonRun->click();
    EXPECT_EQ(form.ResultRowCount(), 2);
    ExpectIdle();
    EXPECT_EQ(form.size(), QSize(TForm1::kMinClientWidth, TForm1::kMinClientHeight));
    EXPECT_EQ(form.Bevel1->height(), TForm1::kStatusAreaHeight);
    EXPECT_EQ(form.PageControl1->height(), TForm1::kMinClientHeight - TForm1::kStatusAreaHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{form.LabelStatus, form.ProgressBar1, form.Animate1,
                                                      form.ListView1, form.Bevel5}) {
        EXPECT_GE(w->width(), 0) << w->objectName().toStdString();
        EXPECT_GE(w->height(), 0) << w->objectName().toStdString();
    }
    form.resize(TForm1::kDesignWidth, TForm1::kDesignHeight);
    EXPECT_EQ(form.LabelStatus->geometry(), QRect(168, 334, 497, 13));
    EXPECT_EQ(form.ListView1->geometry(), QRect(176, 0, 504, 294));
}

// Closing the window during the comparison stops the run and keeps the
// rows found so far.
TEST_F(BadInputTest, ClosingDuringTheComparisonKeepsTheRowsFound)
{
    for (int g = 0; g < 3; ++g)
        for (int copy = 0; copy < 2; ++copy)
            tree.File("d" + std::to_string(copy) + "/g" + std::to_string(g), std::string(10 + g, 'a' + g));
    AddFolder(tree.Root());
    bool closed = false;
    observer.onRow = [&](const ResultRow&) {
        if (!closed) {
            closed = true;
            form.close();
        }
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_GE(form.ResultRowCount(), 1);
    EXPECT_FALSE(form.Busy());
}

}  // namespace
}  // namespace qx::test
