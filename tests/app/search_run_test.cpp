// Find and Cancel: every check before a search, and the outcome of a run.
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QStyleOption>
#include <QTest>
#include <cstdlib>
#include <regex>

#include "app/search_host_window.h"
#include "form_fixture.h"
#include "search/mask.h"
#include "search/matching.h"
#include "search/run_checks.h"
#include "search/walk.h"

namespace qx::test {
namespace {

// Turns a string_view constant into std::string, so it compares with toStdString() results and
// fits into string vectors.
std::string S(std::string_view v)
{
    return std::string(v);
}

class SearchRunTest : public FormTest {
protected:
    // Two equal files, one of another size, and one of the same size but
    // other content.
    void MakeTreeWithOneGroup()
    {
        tree.File("a/one.txt", "same content here");
        tree.File("b/two.txt", "same content here");
        tree.File("b/other.txt", "something else entirely");
        // Runs that compare content list only one.txt and two.txt, the two-row result several
        // tests below expect.
        tree.File("c/near.txt", "same content HERE");
    }

    // Idle means not busy, Find enabled, Cancel disabled and no override cursor left behind. This
    // is checked after every outcome, warnings and aborts included.
    void ExpectIdle()
    {
        EXPECT_FALSE(form.Busy());
        EXPECT_TRUE(form.ButtonRun->isEnabled());
        EXPECT_FALSE(form.ButtonCancel->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
};

TEST_F(SearchRunTest, NoCriterionWarnsOnTheOptionsPage)
{
    // With size and CRC both unticked, the run has no criterion and stops at the warning before it
    // ever goes busy.
    form.CheckBoxSize->setChecked(false);
    form.CheckBoxCRC->setChecked(false);
    AddFolder(tree.Root());
    form.ButtonRun->click();

    ASSERT_EQ(boxer.boxes.size(), 1u);
    EXPECT_EQ(boxer.boxes[0].Caption.toStdString(), "Warning");
    EXPECT_EQ(boxer.boxes[0].Flags, unsigned(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(BoxTexts()[0], S(kMsgNoCriterion));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
    EXPECT_EQ(form.focusWidget(), form.CheckBoxName);
    ExpectIdle();
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态: 空闲");  // never went busy
}

// Where a warning moves the focus, the focused control shows its focus
// frame (as after Tab), although the user clicked Find with the mouse.
TEST_F(SearchRunTest, FocusMovedByAWarningShowsTheFocusFrame)
{
    // initFrom reads hasFocus, which holds only in the active window, so the form is activated and
    // awaited once before the cases.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 1000));
    struct Case {
        const char* Name;
        bool Size, Crc, Folder;
        QWidget* Focused;
    };
    const Case cases[] = {
        {"no criterion", false, false, true, form.CheckBoxName},
        {"CRC without size", false, true, true, form.CheckBoxSize},
        {"no folder", true, true, false, form.ButtonAddFo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case reads its boxes from this local queue. Cancel is queued, so the CRC case stops
        // at its question and every case ends with the focus moved and no search run.
        ScriptedBoxer local;
        local.Answer(IDCANCEL);
        form.CLBoxFo->clear();
        if (c.Folder)
            AddFolder(tree.Root());
        // Size is set after CRC, so the "CRC without size" case really ends with size unticked.
        form.CheckBoxCRC->setChecked(c.Crc);  // ticking it ticks the size too
        form.CheckBoxSize->setChecked(c.Size);
        form.ButtonRun->setFocus(Qt::MouseFocusReason);
        form.setAttribute(Qt::WA_KeyboardFocusChange, false);  // as after a mouse click
        form.ButtonRun->click();
        ASSERT_EQ(form.focusWidget(), c.Focused);
        // initFrom copies the state flags a style draws the widget with. Both the focus flag and
        // the keyboard-focus-change flag must be set, as Tab would leave them.
        QStyleOption drawn;
        drawn.initFrom(c.Focused);
        EXPECT_TRUE(drawn.state & QStyle::State_HasFocus);
        EXPECT_TRUE(drawn.state & QStyle::State_KeyboardFocusChange);
    }
}

// CRC-32 without size: Cancel stops, Yes adds the size, No searches by
// content alone.
TEST_F(SearchRunTest, CrcWithoutSizeFollowsTheAnswer)
{
    struct Case {
        int Answer;
        bool Searched;
        bool SizeTicked;
        // Criteria is what CompareCriteria must hold afterwards. It is reset to 0xFF before each
        // run, so the Cancel case keeping 0xFF shows that run never set the criteria.
        std::uint8_t Criteria;
    };
    const Case cases[] = {
        {IDCANCEL, false, false, 0xFF},
        {IDYES, true, true, ccSize | ccCRC},
        {IDNO, true, false, ccCRC},
    };
    MakeTreeWithOneGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        ScriptedBoxer local;
        CompareCriteria = 0xFF;
        form.ListView1->ClearRows();
        form.CLBoxFo->clear();
        AddFolder(tree.Root());
        form.CheckBoxSize->setChecked(false);
        form.CheckBoxCRC->setChecked(true);
        local.Answer(c.Answer);
        form.ButtonRun->click();

        // ASSERT_GE comes first so boxes[0] can be read even when extra boxes appear. The separate
        // count check after it reports those extras.
        ASSERT_GE(local.boxes.size(), 1u);
        EXPECT_EQ(local.boxes[0].Text.toStdString(), S(kMsgCrcWithoutSize));
        EXPECT_EQ(local.boxes[0].Flags, unsigned(MB_ICONQUESTION | MB_YESNOCANCEL));
        EXPECT_EQ(local.boxes[0].Caption.toStdString(), "确认");
        EXPECT_EQ(local.boxes.size(), 1u) << "a run that lists a group shows nothing";
        EXPECT_EQ(form.CheckBoxSize->isChecked(), c.SizeTicked);
        EXPECT_EQ(CompareCriteria, c.Criteria);
        // Yes and No both search and list the one group of two rows. Cancel lists nothing and
        // stays on the options page.
        EXPECT_EQ(form.ResultRowCount(), c.Searched ? 2 : 0);
        EXPECT_EQ(form.PageControl1->currentWidget(), c.Searched ? form.TabSheetQuorvix : form.TabSheetOptions);
        ExpectIdle();
    }
}

TEST_F(SearchRunTest, EmptyFolderListAsksAndNeverSearches)
{
    // No folder was added in this test. Neither answer starts a search; both end on the options
    // page with the focus on the add-folder button.
    for (int answer : {IDYES, IDNO}) {
        ScriptedBoxer local;
        local.Answer(answer);
        form.ButtonRun->click();
        ASSERT_EQ(local.boxes.size(), 1u);
        EXPECT_EQ(local.boxes[0].Text.toStdString(), S(kMsgEmptyFolderList));
        EXPECT_EQ(local.boxes[0].Flags, unsigned(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
        EXPECT_EQ(form.focusWidget(), form.ButtonAddFo);
        EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态: 空闲");
        ExpectIdle();
    }
}

// The folder checks: each problem is an error box, the search does not
// start, the options page shows with the focus on the add button. Folders
// reached through symbolic links are checked as what they lead to, the
// same rule quorvix-find follows.
TEST_F(SearchRunTest, FolderProblemsStopTheSearch)
{
    // tree.Dir returns the path with a trailing '/', and the substr calls cut it off to get the
    // form the messages quote.
    const std::string a = tree.Dir("A");
    const std::string ab = tree.Dir("A/B");
    tree.File("A/B/x.txt", "x");
    tree.File("A/y.txt", "x");
    const std::string outer = a.substr(0, a.size() - 1);  // without the trailing '/'
    const std::string inner = ab.substr(0, ab.size() - 1);
    const std::string missing = tree.Root() + "gone";
    // Links name the same folders a second time.
    const std::string linkA = tree.Root() + "link-A";
    const std::string linkB = tree.Root() + "link-B";
    // link-A points at the outer folder and link-B at the inner one, so the two links are nested
    // just as the folders are.
    ASSERT_EQ(::symlink(outer.c_str(), linkA.c_str()), 0);
    ASSERT_EQ(::symlink(inner.c_str(), linkB.c_str()), 0);
    // realpath resolves every link along the path, including any in the temporary root, and the
    // linked-folder message quotes these resolved paths. Its buffer comes from malloc, hence
    // std::free.
    char* real = ::realpath(outer.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string realOuter = real;
    std::free(real);
    const std::string realInner = realOuter + "/B";

    struct Case {
        const char* Name;
        std::vector<FolderItem> List;
        std::vector<std::string> Messages;  // empty: the search runs
    };
    // The two texts differ only in which folder is called first or second and in the entry number.
    // Both follow the order of the two folders in the list.
    const std::string first = "One folder (\"" + inner + "\") is a subdirectory of \"" + outer +
                              "\", which is also in the list and scanned recursively. So the first folder would "
                              "be scanned two times. To solve this conflict, you'll either have to delete one of "
                              "the folders or uncheck the second folder's checkbox (Entry 1).";
    const std::string second = "One folder (\"" + inner + "\") is a subdirectory of \"" + outer +
                               "\", which is also in the list and scanned recursively. So the second folder would "
                               "be scanned two times. To solve this conflict, you'll either have to delete one of "
                               "the folders or uncheck the first folder's checkbox (Entry 2).";
    // A nesting conflict needs the containing folder to be recursive, so both cases with the outer
    // folder unchecked search. "missing first" also holds the nested pair, yet only one error is
    // expected, so the checks stop at the first problem.
    const Case cases[] = {
        {"outer first", {{outer, true}, {inner, false}}, {first}},
        {"outer second", {{inner, false}, {outer, true}}, {second}},
        {"outer first unchecked", {{outer, false}, {inner, true}}, {}},
        {"outer second unchecked", {{inner, true}, {outer, false}}, {}},
        {"missing first", {{missing, true}, {outer, true}, {inner, true}},
         {"The directory \"" + missing + "\" doesn't exist."}},
        // The same folder twice would list every file as its own duplicate.
        {"same folder twice", {{outer, false}, {outer, false}}, {"\"" + outer + "\"已在此列表中."}},
        {"same folder through a link", {{outer, false}, {linkA, false}}, {"\"" + linkA + "\"已在此列表中."}},
        {"nested through links", {{linkA, true}, {linkB, false}},
         {"One folder (\"" + realInner + "\") is a subdirectory of \"" + realOuter +
          "\", which is also in the list and scanned recursively. So the first folder would be scanned two "
          "times. To solve this conflict, you'll either have to delete one of the folders or uncheck the "
          "second folder's checkbox (Entry 1)."}},
        {"a link alone is searched", {{linkA, true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedBoxer local;
        form.CLBoxFo->clear();
        // The results page is made current first, so a switch to the options page on error can
        // only be the run's doing.
        form.PageControl1->setCurrentWidget(form.TabSheetQuorvix);
        for (const FolderItem& f : c.List)
            AddFolder(f.Path, f.Recursive);
        form.ButtonRun->click();
        if (c.Messages.empty()) {
            EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetQuorvix);
            // Both files have size 1 and the same content: one group.
            EXPECT_EQ(form.ResultRowCount(), 2);
            EXPECT_TRUE(local.boxes.empty());
        } else {
            ASSERT_EQ(local.boxes.size(), c.Messages.size());
            for (std::size_t i = 0; i < c.Messages.size(); ++i) {
                EXPECT_EQ(local.boxes[i].Text.toStdString(), c.Messages[i]);
                EXPECT_EQ(local.boxes[i].Caption.toStdString(), "Error");
            }
            EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
            EXPECT_EQ(form.focusWidget(), form.ButtonAddFo);
        }
        ExpectIdle();
    }
}

// Too few files: one information box with both sentences, nothing after it.
TEST_F(SearchRunTest, TooFewFilesShowOneMessage)
{
    // Files is how many files a fresh tree gets. Zero and one each have their own message, with
    // the caption "Information".
    struct Case {
        int Files;
        std::string Message;
    };
    const Case cases[] = {
        {0, "没有找到文件,也许你应当检查一下文件属性.未能再次搜索."},
        {1, "只有一个文件.未能再次搜索."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Files);
        // A fresh TempTree per case keeps the fixture's tree out of the folder list and the file
        // count exact.
        TempTree local;
        for (int i = 0; i < c.Files; ++i)
            local.File("f" + std::to_string(i), "content");
        ScriptedBoxer boxes;
        form.CLBoxFo->clear();
        AddFolder(local.Root());
        form.ButtonRun->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].Text.toStdString(), c.Message);
        EXPECT_EQ(boxes.boxes[0].Caption.toStdString(), "Information");
        EXPECT_TRUE(AbortFlag) << "the run sets the flag after its message";
        EXPECT_EQ(form.ResultRowCount(), 0);
        EXPECT_FALSE(form.ListView1->isEnabled());
        // This unspaced status text is what a finished run leaves. The spaced text checked
        // elsewhere marks a run that never went busy.
        EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态:空闲");
        ExpectIdle();
    }
}

TEST_F(SearchRunTest, NoDuplicatesSaysSoAfterReturningToIdle)
{
    // The two files differ in both size and content, so the run finds no group.
    tree.File("a.txt", "one");
    tree.File("b.txt", "four");
    AddFolder(tree.Root());
    form.ButtonRun->click();
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{S(kMsgNoDuplicates)});
    EXPECT_EQ(boxer.boxes[0].Caption.toStdString(), "Information");
    EXPECT_EQ(form.ResultRowCount(), 0);
    EXPECT_FALSE(form.ListView1->isEnabled());
    // With no group found, the list stays disabled and its popup does not open by itself.
    EXPECT_FALSE(form.PopupAutoOpens());
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态:空闲");
    ExpectIdle();
}

TEST_F(SearchRunTest, GroupsFoundShowNoMessageAndTheSummary)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    form.ButtonRun->click();
    EXPECT_TRUE(boxer.boxes.empty());
    ASSERT_EQ(form.ResultRowCount(), 2);
    EXPECT_EQ(form.ResultRows()[0].Name, "one.txt");
    EXPECT_EQ(form.ResultRows()[1].Name, "two.txt");
    // Parity 1 marks the first group; the batching test shows it alternating per group. The
    // group's CRC text is eight characters long.
    EXPECT_EQ(form.ResultRows()[0].Parity, 1);
    EXPECT_EQ(form.ResultRows()[0].CrcText.size(), 8u);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetQuorvix);
    EXPECT_TRUE(form.ListView1->isEnabled());
    EXPECT_TRUE(form.PopupAutoOpens());
    EXPECT_TRUE(form.ButtonCheckAll->isEnabled());
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "未选择文件.(点击图标选择删除文件)");
    // After a run no row is checked yet, matching the status text that asks the user to pick
    // files.
    EXPECT_EQ(form.ListView1->List().CheckedCount(), 0u);
    ExpectIdle();
}

// The criteria of the last run stay until the next Find.
TEST_F(SearchRunTest, CriteriaOfTheLastRunSurviveOptionChanges)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    form.CheckBoxName->setChecked(true);
    form.CheckBoxSize->setChecked(false);
    form.CheckBoxCRC->setChecked(false);
    form.ButtonRun->click();
    // Name alone gives ccName.
    EXPECT_EQ(CompareCriteria, ccName);
    form.CheckBoxDate->setChecked(true);
    form.CheckBoxCRC->setChecked(true);
    // The ticks changed after the run leave CompareCriteria as it was; only the next Find replaces
    // it.
    EXPECT_EQ(CompareCriteria, ccName);
}

// The walk shows how many files it has found at the end of the status line,
// beside the design's text, and the count goes when the walk ends.
TEST_F(SearchRunTest, TheWalkShowsTheFilesFoundSoFar)
{
    // This makes 3000 files in 30 folders. File i holds the decimal text of i % 1500, so files i
    // and i + 1500 match: f7 and f1507 both hold "7".
    for (int i = 0; i < 3000; ++i)
        tree.File("d" + std::to_string(i % 30) + "/f" + std::to_string(i), std::to_string(i % 1500));
    AddFolder(tree.Root());
    std::vector<std::string> trailers;
    std::vector<std::string> texts;
    observer.onStep = [&] {
        if (!form.LabelStatus->Trailer().isEmpty()) {
            trailers.push_back(form.LabelStatus->Trailer().toStdString());
            texts.push_back(form.LabelStatus->text().toStdString());
        }
        QTest::qWait(1);  // a slow machine: the status line gets its turns
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    ASSERT_FALSE(trailers.empty());
    // The last trailer must read as a found-file count above zero. Every recorded main text must
    // start with the walk prefix: rfind at position 0 matches only a prefix.
    const std::regex count("已找到 ([0-9]+) 个文件");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(trailers.back(), m, count)) << trailers.back();
    EXPECT_GT(std::stoi(m[1].str()), 0);
    for (const std::string& text : texts)
        EXPECT_EQ(text.rfind("状态:正在创建文件列表", 0), 0u) << text;
    // Once the run ends, the trailer is empty again.
    EXPECT_TRUE(form.LabelStatus->Trailer().isEmpty());
}

TEST_F(SearchRunTest, CancelDuringTheWalkEndsQuietlyWithAnEmptyList)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    bool pressed = false;
    // Cancel is pressed once, inside the first walk step, with Yes to the question. Right after it
    // the status shows the aborting text and Cancel is disabled.
    observer.onStep = [&] {
        if (!pressed) {
            pressed = true;
            PressCancel(IDYES);
            EXPECT_EQ(form.LabelStatus->text().toStdString(), S(kStatusAborting));
            EXPECT_FALSE(form.ButtonCancel->isEnabled());
        }
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    ASSERT_TRUE(pressed);
    // The abort question is the only box, and the run cancelled during the walk lists no rows.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{S(kMsgReallyAbort)});
    EXPECT_EQ(form.ResultRowCount(), 0);
    EXPECT_TRUE(AbortFlag);
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态:空闲");
    ExpectIdle();
}

// Group g holds two files of 10 + g copies of one letter. For example, g = 1 puts eleven 'b's in
// d0/g1 and d1/g1. The three groups differ in size, and a full run lists six rows.
TEST_F(SearchRunTest, CancelDuringTheComparisonKeepsTheRowsFound)
{
    // Three groups of two; the run is cancelled once the first row arrives.
    for (int g = 0; g < 3; ++g)
        for (int copy = 0; copy < 2; ++copy)
            tree.File("d" + std::to_string(copy) + "/g" + std::to_string(g), std::string(10 + g, 'a' + g));
    AddFolder(tree.Root());
    bool pressed = false;
    // Cancel is pressed when the first row arrives. Rows already delivered stay, so at least one
    // and fewer than all six are expected.
    observer.onRow = [&](const ResultRow&) {
        if (!pressed) {
            pressed = true;
            PressCancel(IDYES);
        }
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{S(kMsgReallyAbort)});
    EXPECT_GE(form.ResultRowCount(), 1);
    EXPECT_LT(form.ResultRowCount(), 6);
    // Unlike the cancel during the walk, the list is enabled here because it holds the kept rows.
    EXPECT_TRUE(form.ListView1->isEnabled());
    ExpectIdle();
}

TEST_F(SearchRunTest, CancelAnsweredNoLetsTheRunFinish)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    bool pressed = false;
    observer.onStep = [&] {
        if (!pressed) {
            pressed = true;
            // No to the abort question keeps Cancel enabled. AbortFlag stays false and the run
            // goes on to list its two rows.
            PressCancel(IDNO);
            EXPECT_TRUE(form.ButtonCancel->isEnabled());
        }
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{S(kMsgReallyAbort)});
    EXPECT_FALSE(AbortFlag);
    EXPECT_EQ(form.ResultRowCount(), 2);
    ExpectIdle();
}

// A stored mask that does not compile stops the search before it starts,
// with the notice the mask lists show, and the list holding it in front.
TEST_F(SearchRunTest, AnInvalidMaskStopsTheSearchBeforeItStarts)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    // Each round puts "*.txt" and the invalid "[a-" into one list and leaves the other empty. The
    // focus check then names the list holding the bad mask.
    for (THintCheckListBox* list : {form.CLBoxLiMa, form.CLBoxExMa}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ScriptedBoxer local;
        form.CLBoxLiMa->clear();
        form.CLBoxExMa->clear();
        list->AddEntry(QStringLiteral("*.txt"), true);
        list->AddEntry(QStringLiteral("[a-"), true);
        form.PageControl1->setCurrentWidget(form.TabSheetQuorvix);
        form.ButtonRun->click();
        ASSERT_EQ(local.boxes.size(), 1u);
        EXPECT_EQ(local.boxes[0].Caption.toStdString(), "Quorvix");
        EXPECT_EQ(local.boxes[0].Flags, unsigned(MB_OK));
        EXPECT_EQ(local.boxes[0].Text.toStdString(), InvalidMaskText("[a-"));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
        EXPECT_EQ(form.focusWidget(), list);
        EXPECT_EQ(form.ResultRowCount(), 0);
        ExpectIdle();
        EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态: 空闲");  // never went busy
    }
}

// Closing the window while a search runs stops the search.
TEST_F(SearchRunTest, ClosingWhileBusyStopsTheRun)
{
    MakeTreeWithOneGroup();
    AddFolder(tree.Root());
    bool closed = false;
    observer.onStep = [&] {
        if (!closed) {
            closed = true;
            // The window is closed from inside a step. No box is expected, so closing does not ask
            // the abort question that Cancel asks.
            form.close();
        }
    };
    form.SetSearchObserver(&observer);
    form.ButtonRun->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(AbortFlag);
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_FALSE(form.Busy());
}

// A status text reaches the line at the next step, its path shortened to
// the room the label has after the path's offset.
TEST_F(SearchRunTest, StatusPathIsShortenedWhenShown)
{
    const std::string path = "/very-long-folder-name-number-one/very-long-folder-name-number-two/"
                             "very-long-folder-name-number-three/very-long-folder-name-number-four/file.txt";
    // SetStatus, SetPercentText and SetProgress do not change the form directly; Flush puts them
    // on it, as the next step of a run would.
    WindowSearchHost host(form);
    const std::string prefix = std::string(kStatusWalkPrefix) + "\t" + std::string(kStatusPathLabel) + " ";
    host.SetStatus(prefix + host.FitPath(path, PathSlot::Walk));
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "状态: 空闲") << "shown only at the next step";
    host.Flush();
    const std::string shown = form.LabelStatus->text().toStdString();
    ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
    const std::string fitted = shown.substr(prefix.size());
    // The fitted path equals Shorten with the label width less WalkPathOffset, the room left after
    // prefix, tab and path label. "..." marks the cut, and the nine-character "/file.txt" survives
    // at the end.
    EXPECT_EQ(fitted, host.Shorten(path, form.LabelStatus->width() - form.Geometry().WalkPathOffset));
    EXPECT_LT(fitted.size(), path.size());
    EXPECT_NE(fitted.find("..."), std::string::npos);
    EXPECT_EQ(fitted.substr(fitted.size() - 9), "/file.txt");

    // Percentage and progress likewise wait for the step.
    host.SetPercentText("42%");
    host.SetProgress(21, 50);
    host.Flush();
    EXPECT_EQ(form.LabelPercent->text().toStdString(), "42%");
    // right() is the last pixel column, so right() + 1 is the x just past the label, expected at
    // 162.
    EXPECT_EQ(form.LabelPercent->geometry().right() + 1, 162);
    EXPECT_EQ(form.ProgressBar1->value(), 21);
    EXPECT_EQ(form.ProgressBar1->maximum(), 50);
}

TEST_F(SearchRunTest, StatusGeometryExpandsToTabStops)
{
    // Every character 10 wide, tab stops 80 apart.
    auto width = [](std::string_view t) {
        // The width counts QString UTF-16 units, so each Chinese character counts as one character
        // rather than three UTF-8 bytes.
        return static_cast<int>(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).size()) * 10;
    };
    // Each prefix is moved to the tab stop past its end. A prefix of exactly 80 pixels gives 80 *
    // (80 / 80 + 1) = 160, not 80. The compare offset skips one stop further: 85 pixels gives 240
    // there but 160 for the CRC offset.
    const StatusGeometry g = ComputeStatusGeometry(width, 80);
    const int walk = width(kStatusWalkPrefix), crc = width(kStatusCrcPrefix), cmp = width(kStatusComparePrefix);
    EXPECT_EQ(g.TabWidth, 80);
    EXPECT_EQ(g.WalkPathOffset, 80 * (walk / 80 + 1) + width(kStatusPathLabel));
    EXPECT_EQ(g.CrcPathOffset, 80 * (crc / 80 + 1));
    EXPECT_EQ(g.ComparePathOffset, 80 * (cmp / 80 + 2));
    // "状态:正在创建文件列表..." is 14 characters: 140 pixels, next stop 160, plus "路径:" 30.
    EXPECT_EQ(g.WalkPathOffset, 190);
}

// Many rows reach the list in batches, not one insertion per row.
TEST_F(SearchRunTest, RowsArriveInBatches)
{
    // Pair i holds 1 + i copies of 'x' in a/ and b/, so every pair has its own size: 1500 groups
    // and 3000 rows.
    const int pairs = 1500;
    for (int i = 0; i < pairs; ++i) {
        const std::string content(static_cast<std::size_t>(1 + i), 'x');
        tree.File("a/f" + std::to_string(i), content);
        tree.File("b/f" + std::to_string(i), content);
    }
    AddFolder(tree.Root());
    int insertions = 0;
    // Each rowsInserted signal is one insertion. Fewer than 150 signals for 3000 rows shows the
    // rows arrived in batches.
    QObject::connect(form.ListView1->model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    form.ButtonRun->click();
    EXPECT_TRUE(boxer.boxes.empty());
    ASSERT_EQ(form.ResultRowCount(), 2 * pairs);
    EXPECT_GE(insertions, 1);
    EXPECT_LT(insertions, pairs / 10);
    // Parity alternates per group. Rows 0 and 1 are 1, rows 2 and 3 are 0, and rows 4 and 5 are 1
    // again.
    for (int i = 0; i < 2 * pairs; ++i)
        ASSERT_EQ(form.ResultRows()[static_cast<std::size_t>(i)].Parity, (i / 2) % 2 == 0 ? 1 : 0) << i;
}

}  // namespace
}  // namespace qx::test
