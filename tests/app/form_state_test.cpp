// The busy/idle switch: what it enables, greys and resets, and what it
// leaves alone.
#include <QApplication>
#include <algorithm>

#include "form_fixture.h"

namespace qx::test {
namespace {

// Background colour a widget uses for text entry, read from its own palette so per-widget greying
// shows up.
QColor Base(QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// The application's default entry background, which controls have when they are usable and not
// greyed.
QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// The application's button colour, which stands in for a greyed entry background.
QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

class FormStateTest : public FormTest {
protected:
    // The eight buttons of the results page: six marking commands plus Delete and Move.
    std::vector<QWidget*> ResultsButtons()
    {
        return {form.ButtonCheckAll, form.ButtonCheckNo,   form.ButtonCheckSelected, form.ButtonUncheckSelected,
                form.ButtonCheckFirst, form.ButtonCheckLast, form.ButtonDelete,        form.ButtonMove};
    }
    // Search options and their list and button controls, which going busy disables.
    std::vector<QWidget*> OptionControls()
    {
        return {form.CheckBoxName,     form.CheckBoxSize,      form.CheckBoxDate,      form.CheckBoxCRC,
                form.CLBoxFo,          form.ButtonAddFo,       form.CLBoxLiMa,         form.ButtonAddLiMa,
                form.CLBoxExMa,        form.ButtonAddExMa,     form.CheckBoxReadOnly,  form.CheckBoxHidden,
                form.CheckBoxArchive,  form.CheckBoxSystem,    form.CheckBoxLimitSize, form.CheckBoxStatus, form.CheckBoxTrash,
                form.CheckBoxSaveReg,  form.ButtonDelReg,      form.ComboBoxLimitSize, form.SpinEditLimitSize,
                form.ComboBoxLimitSizeUnit, form.ButtonRemoveFo, form.ButtonRemoveLiMa, form.ButtonRemoveExMa};
    }
    // Adds n rows of 1023 bytes each, all in one group with parity 1; when checkFirst is set only
    // row 0 is checked.
    void AddRows(int n, bool checkFirst)
    {
        std::vector<ResultRow> rows;
        for (int i = 0; i < n; ++i) {
            ResultRow r;
            r.Name = "f" + std::to_string(i);
            r.Folder = "/data/";
            r.Size = 1023;
            r.Parity = 1;
            r.Checked = checkFirst && i == 0;
            rows.push_back(r);
        }
        form.ListView1->AppendRows(std::move(rows));
    }
};

TEST_F(FormStateTest, BusyWithAnEmptyListLocksEverythingButCancelAndTheEdits)
{
    // Set before going busy to show that the busy switch clears it.
    AbortFlag = true;
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    form.LabelStatus->setText(QStringLiteral("working"));
    form.SetFormState(true);

    EXPECT_FALSE(AbortFlag);
    EXPECT_TRUE(form.Busy());
    // With no rows the list itself is disabled as well as greyed, and its popup does not open by
    // itself.
    EXPECT_FALSE(form.ListView1->isEnabled());
    EXPECT_EQ(Base(form.ListView1), ButtonFace());
    EXPECT_FALSE(form.PopupAutoOpens());
    for (QWidget* w : ResultsButtons())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : OptionControls())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form.ButtonRun->isEnabled());
    // Cancel is the only button left enabled while busy.
    EXPECT_TRUE(form.ButtonCancel->isEnabled());
    // Typing into the mask edits still works, on a grey background.
    for (QLineEdit* e : {form.EditLiMa, form.EditExMa}) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_EQ(Base(e), ButtonFace());
    }
    // These three controls are disabled as well as greyed, unlike the mask edits above.
    for (QWidget* w : std::initializer_list<QWidget*>{form.CLBoxFo, form.ComboBoxLimitSize, form.SpinEditLimitSize})
        EXPECT_EQ(Base(w), ButtonFace()) << w->objectName().toStdString();
    // Left alone: the page and the status text.
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOptions);
    EXPECT_EQ(form.LabelStatus->text().toStdString(), "working");
}

// Deleting and moving run busy with a full list: the list and the results
// page's buttons stay usable, the list is grey.
TEST_F(FormStateTest, BusyWithRowsKeepsTheResultsPageUsable)
{
    AddRows(2, false);
    form.SetFormState(true);
    // With rows present the list stays enabled though greyed, and the results buttons stay usable
    // while busy.
    EXPECT_TRUE(form.ListView1->isEnabled());
    EXPECT_EQ(Base(form.ListView1), ButtonFace());
    EXPECT_TRUE(form.PopupAutoOpens());
    for (QWidget* w : ResultsButtons())
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form.ButtonRun->isEnabled());
    EXPECT_FALSE(form.CheckBoxName->isEnabled());
}

TEST_F(FormStateTest, IdleResetsTheStatusAreaAndRestoresTheOptions)
{
    // Each case sets the row count, whether row 0 is checked, the size limit checkbox and the
    // number of folder entries, and gives the status text expected after going idle.
    struct Case {
        const char* Name;
        int Rows;
        bool CheckFirst;
        bool LimitSize;
        int Folders;
        std::string Status;
    };
    const Case cases[] = {
        {"empty list, no limit", 0, false, false, 0, "状态:空闲"},
        {"rows, none checked, limit on", 2, false, true, 1, "未选择文件.(点击图标选择删除文件)"},
        {"one checked row of 1023 bytes", 3, true, false, 2, "1 个文件大小为 0 kB 已选择."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh form per case, so the state one case leaves does not carry into the next.
        TForm1 f;
        f.show();
        std::vector<ResultRow> rows;
        for (int i = 0; i < c.Rows; ++i) {
            ResultRow r;
            r.Name = "f" + std::to_string(i);
            r.Folder = "/d/";
            r.Size = 1023;
            r.Parity = 1;
            r.Checked = c.CheckFirst && i == 0;
            rows.push_back(r);
        }
        f.ListView1->AppendRows(std::move(rows));
        ResultListModel::Edit(f.ListView1->Model()).List().SetCheckedCounters(0, 0);  // stale counters: idle recounts
        for (int i = 0; i < c.Folders; ++i)
            f.CLBoxFo->AddEntry(QStringLiteral("/tmp"), true);
        f.CheckBoxLimitSize->setChecked(c.LimitSize);
        // Going busy first and then dirtying the animation, percent label, progress bar and page
        // shows what going idle resets and what it keeps.
        f.SetFormState(true);
        f.Animate1->SetClip(Animation::FindFile);
        f.LabelPercent->setText(QStringLiteral("57%"));
        f.ProgressBar1->setValue(57);
        f.PageControl1->setCurrentWidget(f.TabSheetAbout);

        // Going idle recounts the checked rows despite the zeroed counters: the third case has one
        // checked row of 1023 bytes, which rounds down to 0 kB in the status text.
        f.SetFormState(false);
        EXPECT_FALSE(f.Busy());
        EXPECT_EQ(f.LabelStatus->text().toStdString(), c.Status);
        EXPECT_EQ(f.Animate1->Clip(), Animation::None);
        EXPECT_EQ(f.LabelPercent->text().toStdString(), "0%");
        // The label's right edge is compared as right() + 1, because the rectangle's right() is
        // one pixel short of left plus width.
        EXPECT_EQ(f.LabelPercent->geometry().right() + 1, 162);
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        // With no rows the list and its popup stay disabled even when idle.
        EXPECT_EQ(f.ListView1->isEnabled(), c.Rows > 0);
        EXPECT_EQ(f.PopupAutoOpens(), c.Rows > 0);
        EXPECT_EQ(Base(f.ListView1), WindowColour());
        EXPECT_EQ(Base(f.EditLiMa), WindowColour());
        EXPECT_EQ(Base(f.CLBoxExMa), WindowColour());
        for (QWidget* w : std::initializer_list<QWidget*>{f.ComboBoxLimitSize, f.SpinEditLimitSize,
                                                          f.ComboBoxLimitSizeUnit}) {
            // The three size-limit controls follow the checkbox: enabled with the normal
            // background when it is on, disabled and greyed when it is off.
            EXPECT_EQ(w->isEnabled(), c.LimitSize) << w->objectName().toStdString();
            EXPECT_EQ(Base(w), c.LimitSize ? WindowColour() : ButtonFace()) << w->objectName().toStdString();
        }
        // Remove is enabled only when the folder list has entries; the mask lists get none here,
        // so their Remove buttons stay off.
        EXPECT_EQ(f.ButtonRemoveFo->isEnabled(), c.Folders > 0);
        EXPECT_FALSE(f.ButtonRemoveLiMa->isEnabled());
        EXPECT_FALSE(f.ButtonRemoveExMa->isEnabled());
        // Enabled after every run, whether or not settings are stored.
        EXPECT_TRUE(f.ButtonDelReg->isEnabled());
        EXPECT_TRUE(f.ButtonRun->isEnabled());
        EXPECT_FALSE(f.ButtonCancel->isEnabled());
        EXPECT_TRUE(f.CheckBoxName->isEnabled());
        EXPECT_EQ(f.ButtonCheckAll->isEnabled(), c.Rows > 0);
        // The page is the caller's business.
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetAbout);
    }
}

TEST_F(FormStateTest, BeforeTheFirstRunThePopupStaysClosed)
{
    EXPECT_FALSE(form.PopupAutoOpens());
    EXPECT_TRUE(form.ListView1->isEnabled());
    EXPECT_EQ(Base(form.ListView1), WindowColour());
}

TEST_F(FormStateTest, AbortFlagIsNotClearedByGoingIdle)
{
    form.SetFormState(true);
    AbortFlag = true;
    form.SetFormState(false);
    EXPECT_TRUE(AbortFlag);
}

// Each marking button runs its own command and the summary follows.
TEST_F(FormStateTest, MarkingButtonsRunTheirCommands)
{
    struct Case {
        const char* Button;
        // Rows 0 to 2 form the group with parity 1 and rows 3 to 5 the group with parity 0; row 1
        // is made current before each click.
        std::vector<bool> Expected;  // two groups of three rows; row 1 selected
    };
    const Case cases[] = {
        {"ButtonCheckAll", {true, true, true, true, true, true}},
        {"ButtonCheckNo", {false, false, false, false, false, false}},
        {"ButtonCheckSelected", {false, true, false, false, false, false}},
        {"ButtonUncheckSelected", {true, false, true, true, true, true}},
        {"ButtonCheckFirst", {true, true, false, true, true, false}},
        {"ButtonCheckLast", {false, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        TForm1 f;
        f.show();
        std::vector<ResultRow> rows;
        for (int i = 0; i < 6; ++i) {
            ResultRow r;
            r.Name = "f" + std::to_string(i);
            r.Folder = "/d/";
            r.Size = 1024;
            r.Parity = i < 3 ? 1 : 0;
            // Everything checked for the unchecking commands, nothing otherwise.
            r.Checked = std::string(c.Button) == "ButtonUncheckSelected";
            rows.push_back(r);
        }
        f.ListView1->AppendRows(std::move(rows));
        f.SetFormState(false);
        f.ListView1->setCurrentIndex(f.ListView1->model()->index(1, 0));
        // The button is looked up by object name, so the names in the table have to match the
        // widgets' object names.
        f.findChild<QPushButton*>(QString::fromLatin1(c.Button))->click();
        std::vector<bool> marks;
        for (const ResultRow& r : f.ResultRows())
            marks.push_back(r.Checked);
        EXPECT_EQ(marks, c.Expected);
        // Each row is 1024 bytes, so the expected size in kB equals the count: six checked rows
        // give six files and 6 kB.
        const auto count = static_cast<unsigned>(std::count(c.Expected.begin(), c.Expected.end(), true));
        EXPECT_EQ(f.ListView1->List().CheckedCount(), count);
        const std::string summary = count == 0   ? "未选择文件.(点击图标选择删除文件)"
                                    : count == 1 ? "1 个文件大小为 1 kB 已选择."
                                                 : std::to_string(count) + " 文件总计大小为 " + std::to_string(count) +
                                                       " kB 已选择.";
        EXPECT_EQ(f.LabelStatus->text().toStdString(), summary);
    }
}

}  // namespace
}  // namespace qx::test
