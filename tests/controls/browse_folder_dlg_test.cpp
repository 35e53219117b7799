/*
 * Drives BrowseFolderDlg shown with open(), typing into its edit, pressing Enter or clicking OK.
 * It then checks the selected path, status line, OK button and whether the dialog closed.
 * ScriptedBoxer answers message boxes from a queue and records each box's caption, text and flags.
 * FailingCreator makes folder creation fail. Further tests run the modal BrowseForFolder through
 * timers, the folder completer from SetupAutoComplete, and the pure text function
 * AbsoluteFolderText, each on folders in a fresh TempTree.
 */
#include "controls/browse_folder_dlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "controls/auto_compl.h"
#include "support/scripted_boxer.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::ScriptedBoxer;
using test::TempTree;

// True only when stat succeeds on a directory; a missing path or a plain file gives false.
bool IsDir(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Root of a temp tree without its trailing '/', as the dialog names folders.
std::string Bare(const std::string& dir) { return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// While it lives it is the installed folder creator, so each CreatePath call is refused; the
// destructor uninstalls it.
class FailingCreator final : public FolderCreator {
public:
    FailingCreator() { SetFolderCreator(this); }
    ~FailingCreator() override { SetFolderCreator(nullptr); }
    bool CreatePath(const std::string& path) override
    {
        // asked keeps every requested path in call order.
        asked.push_back(path);
        return false;
    }
    std::vector<std::string> asked;
};

// A dialog shown without exec(), so a test drives it step by step.
struct OpenDialog {
    // open() shows the dialog without a nested event loop, and processEvents lets it finish
    // setting up before a test inspects it.
    OpenDialog(const std::string& initial, bool mustExist)
        : dlg(nullptr, QStringLiteral("选择文件夹"), "", initial, mustExist, true)
    {
        dlg.open();
        QCoreApplication::processEvents();
    }
    void Type(const std::string& text) { dlg.Edit()->setText(Q(text)); }
    void Enter() { QTest::keyClick(dlg.Edit(), Qt::Key_Return); }
    void ClickOk() { QTest::mouseClick(dlg.OkButton(), Qt::LeftButton); }
    bool Closed() const { return !dlg.isVisible(); }
    BrowseFolderDlg dlg;
};

// After opening, the tree, the status line and OK reflect the initial folder, and the edit counts
// as unmodified.
TEST(BrowseFolderDlg, StartsOnTheInitialFolder)
{
    TempTree tree;
    std::string sub = Bare(tree.Dir("a/b"));
    OpenDialog d(sub, true);
    EXPECT_EQ(d.dlg.SelectedPath(), sub);
    EXPECT_EQ(d.dlg.StatusLine()->text(), Q(sub));
    EXPECT_TRUE(d.dlg.OkButton()->isEnabled());
    EXPECT_FALSE(d.dlg.Edit()->isModified());
    EXPECT_EQ(d.dlg.windowTitle(), QStringLiteral("选择文件夹"));
}

// The first Enter on modified text moves the tree and clears the modified flag without closing; a
// second Enter on the same text accepts it.
TEST(BrowseFolderDlg, EnterOnTypedFolderMovesTreeThenSecondEnterTakesIt)
{
    TempTree tree;
    std::string a = Bare(tree.Dir("a")), target = Bare(tree.Dir("b/c"));
    OpenDialog d(a, true);
    d.Type(target);
    EXPECT_TRUE(d.dlg.Edit()->isModified());
    d.Enter();
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(d.dlg.SelectedPath(), target);
    EXPECT_EQ(d.dlg.StatusLine()->text(), Q(target));
    EXPECT_FALSE(d.dlg.Edit()->isModified());
    d.Enter();
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(d.dlg.Folder(), target);
}

// OK accepts the typed text at once, and Folder() returns it normalized: target + "/../b/./" comes
// back as target, without a trailing slash.
TEST(BrowseFolderDlg, OkWithTypedFolderClosesWithIt)
{
    TempTree tree;
    std::string a = Bare(tree.Dir("a")), target = Bare(tree.Dir("b"));
    OpenDialog d(a, true);
    d.Type(target + "/../b/./");
    d.ClickOk();
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(d.dlg.Folder(), target);
}

// Relative text resolves against the process's current folder, so the test changes to the temp
// root and changes back at the end.
TEST(BrowseFolderDlg, RelativeTextIsTakenFromTheCurrentFolder)
{
    TempTree tree;
    std::string target = Bare(tree.Dir("rel/x"));
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(tree.Root().c_str()), 0);
    OpenDialog d(Bare(tree.Root()), true);
    d.Type("rel/x");
    d.Enter();
    EXPECT_EQ(d.dlg.SelectedPath(), target);
    ASSERT_EQ(::chdir(old), 0);
}

// Enter on a missing folder with mustExist set disables OK; any later edit, even to another
// missing name, enables it again.
TEST(BrowseFolderDlg, TypingAfterARefusalEnablesOkAgain)
{
    TempTree tree;
    OpenDialog d(Bare(tree.Root()), true);
    d.Type(tree.Root() + "missing");
    d.Enter();
    ASSERT_FALSE(d.dlg.OkButton()->isEnabled());
    d.Type(tree.Root() + "missin");
    EXPECT_TRUE(d.dlg.OkButton()->isEnabled());
    EXPECT_TRUE(d.dlg.Edit()->isModified());
}

// A typed folder that does not exist, in every flow that decides whether it
// is offered, created, and whether the dialog stays open.
TEST(BrowseFolderDlg, MissingFolderFlows)
{
    enum class Press { Enter, Ok };
    // Each case gives the must-exist flag, the typed text, how it is confirmed, the scripted
    // answers, whether creation fails, and the expected boxes and outcome.
    const struct Case {
        const char* Name;
        bool MustExist;
        const char* Relative;  // below the temp root; nullptr: typed text as is
        const char* Typed;
        Press How;
        std::vector<int> Answers;
        bool FailCreation;
        std::vector<QString> Captions;  // boxes expected, in order
        bool Created;
        bool Closed;
    } cases[] = {
        {"must exist: no offer", true, "new/deeper", nullptr, Press::Enter, {}, false, {}, false, false},
        {"must exist, OK: no offer", true, "new/deeper", nullptr, Press::Ok, {}, false, {}, false, false},
        {"Yes + Enter creates every level, stays open", false, "new/deeper", nullptr, Press::Enter, {IDYES},
         false, {"Confirmation"}, true, false},
        {"Yes + OK creates and closes", false, "new/deeper", nullptr, Press::Ok, {IDYES}, false,
         {"Confirmation"}, true, true},
        {"No leaves it", false, "new/deeper", nullptr, Press::Ok, {IDNO}, false, {"Confirmation"}, false, false},
        {"failed creation shows Error", false, "new/deeper", nullptr, Press::Ok, {IDYES}, true,
         {"Confirmation", "Error"}, false, false},
        {"empty text is never offered", false, nullptr, "", Press::Ok, {}, false, {}, false, false},
    };
    // Every case gets its own tree, boxer and dialog, so boxes and folders never carry over to the
    // next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempTree tree;
        ScriptedBoxer boxer;
        for (int a : c.Answers)
            boxer.Answer(a);
        std::unique_ptr<FailingCreator> failing;
        // Only the failing case installs FailingCreator; the other cases create real folders.
        if (c.FailCreation)
            failing = std::make_unique<FailingCreator>();
        // "new/deeper" puts two missing levels below the root; the Yes cases check that the deeper
        // one exists afterwards.
        const std::string typed = c.Relative ? tree.Root() + c.Relative : c.Typed;

        OpenDialog d(Bare(tree.Root()), c.MustExist);
        d.Type(typed);
        c.How == Press::Enter ? d.Enter() : d.ClickOk();

        // ASSERT ends the case on a count mismatch, so the loop below never indexes past
        // boxer.boxes.
        ASSERT_EQ(boxer.boxes.size(), c.Captions.size());
        for (std::size_t i = 0; i < c.Captions.size(); ++i)
            EXPECT_EQ(boxer.boxes[i].Caption, c.Captions[i]);
        // The first box is always the question, with its two sentences split by CR LF.
        if (!c.Captions.empty()) {
            EXPECT_EQ(boxer.boxes[0].Text, Q("The folder \"" + typed + "\" does not exist.\r\nDo you want it to be created?"));
            EXPECT_EQ(boxer.boxes[0].Flags, unsigned(MB_ICONQUESTION | MB_YESNO));
        }
        if (c.Captions.size() == 2) {
            EXPECT_EQ(boxer.boxes[1].Text, Q("The folder \"" + typed + "\" could not be created."));
            EXPECT_EQ(boxer.boxes[1].Flags, unsigned(MB_ICONERROR | MB_OK));
        }
        // Existence is only checked for real paths; the empty-text case has nothing on disk.
        if (c.Relative) {
            EXPECT_EQ(IsDir(typed), c.Created);
        }
        EXPECT_EQ(d.Closed(), c.Closed);
        // Three outcomes: closed with the typed folder; open with the new folder selected and OK
        // enabled; or open with OK disabled and the status line reporting no valid folder.
        if (c.Closed) {
            EXPECT_EQ(d.dlg.Folder(), typed);
        } else if (c.Created) {
            EXPECT_EQ(d.dlg.SelectedPath(), typed);  // the tree shows the new folder
            EXPECT_TRUE(d.dlg.OkButton()->isEnabled());
        } else {
            EXPECT_FALSE(d.dlg.OkButton()->isEnabled());
            EXPECT_EQ(d.dlg.StatusLine()->text(), QStringLiteral("no valid directory selected"));
        }
    }
}

// The path is over the length limit, so it is refused before any question; the queued Yes stays
// unused. AbsoluteFolderText keeps a 259-character path, so substr(0, 259) checks that no
// shortened path was created.
TEST(BrowseFolderDlg, OverlongPathIsRefusedNotTruncated)
{
    TempTree tree;
    ScriptedBoxer boxer;
    boxer.Answer(IDYES);
    OpenDialog d(Bare(tree.Root()), false);
    std::string typed = tree.Root() + std::string(300, 'x');
    d.Type(typed);
    d.ClickOk();
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_FALSE(d.Closed());
    EXPECT_FALSE(IsDir(typed.substr(0, 259)));
}

// BrowseForFolder runs modally, so the steps are queued on a zero timer that fires inside its
// event loop and finds the dialog as the active modal widget.
TEST(BrowseForFolder, ModalRunReturnsTheChoiceOrLeavesTheFolderOnCancel)
{
    TempTree tree;
    std::string a = Bare(tree.Dir("a")), b = Bare(tree.Dir("b"));
    auto drive = [](std::function<void(BrowseFolderDlg*)> steps) {
        QTimer::singleShot(0, [steps] {
            auto* dlg = qobject_cast<BrowseFolderDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // Never let a broken step leave the test waiting on the dialog.
            QTimer::singleShot(5000, dlg, [dlg] { dlg->reject(); });
            steps(dlg);
        });
    };

    // The folder is passed in and out: starting at a, OK on b writes b back and returns true.
    std::string folder = a;
    drive([&](BrowseFolderDlg* dlg) {
        dlg->Edit()->setText(Q(b));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(BrowseForFolder(nullptr, QStringLiteral("Select destination folder"), "", folder, false, true));
    EXPECT_EQ(folder, b);

    // Cancel returns false and leaves folder at b from the first run.
    drive([](BrowseFolderDlg* dlg) { dlg->reject(); });
    EXPECT_FALSE(BrowseForFolder(nullptr, QStringLiteral("x"), "", folder, true, true));
    EXPECT_EQ(folder, b);
}

// The completer offers folders only: of alpha_folder and alpine.txt, it counts just the folder.
TEST(AutoComplete, TypingAppendsTheFirstFolderSelectedAndArrowOpensTheList)
{
    TempTree tree;
    tree.Dir("alpha_folder");
    tree.File("alpine.txt", "not a folder");
    QLineEdit edit;
    QCompleter* completer = SetupAutoComplete(&edit);
    edit.show();
    const QString base = Q(tree.Root());
    // The folder model reads folders in the background: wait until it knows them.
    edit.setText(base + "al");
    QElapsedTimer waited;
    waited.start();
    completer->setCompletionPrefix(base + "al");
    // The prefix is set again each round because the model fills in in the background; after 3
    // seconds the ASSERT below fails instead.
    while (completer->completionCount() == 0 && waited.elapsed() < 3000) {
        QTest::qWait(20);
        completer->setCompletionPrefix(base + "al");
    }
    ASSERT_EQ(completer->completionCount(), 1);  // the file is no candidate

    // Typing 'p' after "al" completes inline: the rest of the folder name is appended and
    // selected, so more typing replaces it.
    QTest::keyClick(&edit, Qt::Key_P);
    QTest::qWait(50);
    EXPECT_EQ(edit.text(), base + "alpha_folder");
    EXPECT_EQ(edit.selectedText(), QStringLiteral("ha_folder"));
    // Deleting the appended part must not bring it straight back.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::qWait(50);
    // Backspace removes only the selected appended part, leaving "alp".
    EXPECT_EQ(edit.text(), base + "alp");

    completer->popup()->hide();
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_TRUE(completer->popup()->isVisible());
    completer->popup()->hide();
}

// With the suggestion list open: the list leaves OK and Cancel uncovered,
// and Enter, picked suggestion or not, shows the typed folder first and
// takes it on the second Enter, as without the list.
TEST(BrowseFolderDlg, SuggestionListOpenCoversNoButtonAndEnterStillNavigatesFirst)
{
    TempTree tree;
    const std::string target = Bare(tree.Dir("photos/2024"));
    tree.Dir("photos/2025");
    // In both runs, the first Return sent to the popup hides it and only moves the tree; Enter on
    // the edit then closes.
    for (bool pickInList : {false, true}) {
        SCOPED_TRACE(pickInList ? "suggestion picked with Down" : "typed in full");
        OpenDialog d(Bare(tree.Root()), true);
        auto* completer = d.dlg.Edit()->completer();
        ASSERT_NE(completer, nullptr);
        // The picking run types the photos folder with a trailing slash, and the test expects Down
        // to put photos/2024 into the edit.
        const QString typed = pickInList ? Q(Bare(tree.Dir("photos")) + "/") : Q(target);
        d.dlg.Edit()->setFocus();
        d.Type(typed.toStdString());
        QElapsedTimer waited;
        waited.start();
        // do-while polls at least once, calling complete() again until the background model has
        // candidates or 3 seconds pass.
        do {
            QTest::qWait(20);
            completer->setCompletionPrefix(typed);
            completer->complete();
        } while (completer->completionCount() == 0 && waited.elapsed() < 3000);
        QWidget* popup = completer->popup();
        ASSERT_TRUE(popup->isVisible());
        // Buttons are mapped to screen coordinates because the popup is a top-level window whose
        // geometry is in screen coordinates.
        for (QPushButton* button : d.dlg.findChildren<QPushButton*>()) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(popup->geometry().intersects(onScreen)) << button->text().toStdString();
        }
        if (pickInList) {
            QTest::keyClick(popup, Qt::Key_Down);
            ASSERT_EQ(d.dlg.Edit()->text(), Q(target));
        }
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(d.dlg.SelectedPath(), target);
        d.Enter();
        EXPECT_TRUE(d.Closed());
        EXPECT_EQ(d.dlg.Folder(), target);
    }
}

// Text only, against the given current folder: relative text is joined to it, ".", ".." and
// doubled slashes collapse, ".." at the root stays "/", and a trailing slash is dropped.
TEST(AbsoluteFolderText, MadeAbsoluteAndCleanAsText)
{
    const struct {
        const char* Typed;
        const char* Expected;
    } cases[] = {
        {"/a/b", "/a/b"},   {"/a/b/", "/a/b"},  {"x", "/cwd/x"},   {"../x", "/x"},
        {"/a/./b/../c", "/a/c"}, {"//a", "/a"}, {"/..", "/"},      {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteFolderText(c.Typed, "/cwd"), c.Expected) << c.Typed;
    // Length limit: a 259-character result is kept, while 260 characters give "" rather than a cut
    // path.
    EXPECT_EQ(AbsoluteFolderText("/" + std::string(258, 'x'), "/"), "/" + std::string(258, 'x'));
    EXPECT_EQ(AbsoluteFolderText("/" + std::string(259, 'x'), "/"), "");
}

}  // namespace
}  // namespace qx
