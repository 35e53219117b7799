// Mask list editing on the options page: adding from the edit box with the
// syntax check and the extension suggestion, taking a mask back.
#include <QTest>

#include "app/form_fixture.h"
#include "settings/mask_list_rules.h"

namespace qx::test {
namespace {

class OptionsMaskTest : public FormTest {
protected:
    // Holds the four controls of one mask list, so each case below runs unchanged on the include
    // list (LiMa) and on the exclude list (ExMa).
    struct Set {
        THintCheckListBox* List;
        QLineEdit* Edit;
        QPushButton* Add;
        QPushButton* Remove;
    };
    Set Include() { return {form.CLBoxLiMa, form.EditLiMa, form.ButtonAddLiMa, form.ButtonRemoveLiMa}; }
    Set Exclude() { return {form.CLBoxExMa, form.EditExMa, form.ButtonAddExMa, form.ButtonRemoveExMa}; }
    // Copies the item texts in row order into plain strings, so a whole list can be compared
    // against a vector literal in one EXPECT_EQ.
    static std::vector<std::string> Texts(const THintCheckListBox* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
};

TEST_F(OptionsMaskTest, EnterAddsWithTheExtensionSuggestion)
{
    // Answers are queued on the scripted box before the key press. Boxes counts every box shown,
    // questions and notices alike. The cases show the typed text is lowercased: ".TXT" becomes
    // ".txt" or "*.txt". ".TXT" gets the question, but the six-character ".MPEG4" is added with
    // none.
    const struct {
        const char* Name;
        const char* Typed;
        std::vector<int> Answers;
        std::vector<std::string> Masks;  // list afterwards
        const char* EditAfter;
        std::size_t Boxes;
    } cases[] = {
        {"Yes adds the star", ".TXT", {IDYES}, {"*.txt"}, "", 1},
        {"No keeps the mask", ".TXT", {IDNO}, {".txt"}, "", 1},
        {"Cancel adds nothing and keeps the text", ".TXT", {IDCANCEL}, {}, ".TXT", 1},
        {"six characters: no question", ".MPEG4", {}, {".mpeg4"}, "", 0},
        {"invalid mask: told, nothing added", "[ABC", {}, {}, "[ABC", 1},
        {"empty edit: silent", "", {}, {}, "", 0},
        {"ordinary mask", "*.DLL", {}, {"*.dll"}, "", 0},
    };
    for (bool include : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (include ? " (include)" : " (exclude)"));
            Set s = include ? Include() : Exclude();
            // The list is cleared and Remove disabled each round. That way the later checks (entry
            // checked, current and removable) prove the add did it, not an earlier case.
            s.List->clear();
            s.Remove->setEnabled(false);
            boxer.boxes.clear();
            for (int a : c.Answers)
                boxer.Answer(a);
            s.Edit->setText(QString::fromUtf8(c.Typed));
            QTest::keyClick(s.Edit, Qt::Key_Return);
            EXPECT_EQ(Texts(s.List), c.Masks);
            EXPECT_EQ(s.Edit->text(), QString::fromUtf8(c.EditAfter));
            ASSERT_EQ(boxer.boxes.size(), c.Boxes);
            if (!c.Masks.empty()) {
                EXPECT_TRUE(s.List->IsChecked(0));
                EXPECT_TRUE(s.Remove->isEnabled());
                EXPECT_EQ(s.List->currentRow(), 0);
            }
        }
    }
}

TEST_F(OptionsMaskTest, BoxesOfTheSuggestionAndTheSyntaxCheck)
{
    // The one queued answer goes to the extension question. Cancel adds nothing, so the list is
    // still empty when the invalid mask is tried next.
    boxer.Answer(IDCANCEL);
    form.EditLiMa->setText(QStringLiteral(".Jpeg"));
    form.ButtonAddLiMa->click();
    form.EditLiMa->setText(QStringLiteral("a[b"));
    form.ButtonAddLiMa->click();
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[0].Caption, QString::fromUtf8("确认"));
    EXPECT_EQ(boxer.boxes[0].Flags, unsigned(MB_ICONQUESTION | MB_YESNOCANCEL));
    // The question text is built from the lowercased ".jpeg", while the syntax notice quotes "a[b"
    // as it was typed.
    EXPECT_EQ(boxer.boxes[0].Text.toStdString(), ExtensionSuggestionText(".jpeg"));
    EXPECT_EQ(boxer.boxes[1].Caption, QStringLiteral("Quorvix"));
    EXPECT_EQ(boxer.boxes[1].Flags, unsigned(MB_OK));
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), InvalidMaskText("a[b"));
}

TEST_F(OptionsMaskTest, SameMaskTwiceGivesTwoEntriesAndOtherKeysDoNothing)
{
    // The same mask is added twice. The list is expected to keep both rows rather than refuse the
    // duplicate.
    for (int i = 0; i < 2; ++i) {
        form.EditExMa->setText(QStringLiteral("*.dll"));
        QTest::keyClick(form.EditExMa, Qt::Key_Enter);  // the keypad's Enter too
    }
    EXPECT_EQ(Texts(form.CLBoxExMa), (std::vector<std::string>{"*.dll", "*.dll"}));
    form.EditExMa->setText(QStringLiteral("*.x"));
    // Tab is not an add key, so the count stays at the two rows added above.
    QTest::keyClick(form.EditExMa, Qt::Key_Tab);
    EXPECT_EQ(form.CLBoxExMa->count(), 2);
}

TEST_F(OptionsMaskTest, DoubleClickTakesTheSelectedMaskBack)
{
    // The options page is made current so the list is on screen before points inside its viewport
    // are clicked.
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    Set s = Include();
    s.List->AddEntry(QStringLiteral("*.a"), true);
    s.List->AddEntry(QStringLiteral("*.b"), false);
    s.List->AddEntry(QStringLiteral("*.c"), false);
    s.Remove->setEnabled(true);
    QWidget* viewport = s.List->viewport();
    // The centre of the third row is in viewport coordinates, the space the mouse events sent to
    // the viewport use.
    const QPoint third = s.List->visualItemRect(s.List->item(2)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, third);  // a double click starts with a click
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
    // The double-clicked mask moves into the edit and out of the list. The row above it becomes
    // current, and the remaining rows keep their check marks in order.
    EXPECT_EQ(s.Edit->text(), QStringLiteral("*.c"));
    EXPECT_EQ(Texts(s.List), (std::vector<std::string>{"*.a", "*.b"}));
    EXPECT_EQ(s.List->currentRow(), 1);
    EXPECT_EQ(s.List->CheckMarks(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.Edit->hasSelectedText());
    EXPECT_EQ(s.Edit->cursorPosition(), 0);
    // Adding it again checks it.
    s.Edit->setText(QStringLiteral("*.c"));
    QTest::keyClick(s.Edit, Qt::Key_Return);
    // "*.c" was unchecked when taken back, yet re-added at row 2 it comes back checked, as every
    // add in the first test does.
    EXPECT_TRUE(s.List->IsChecked(2));

    Set e = Exclude();
    // The exclude list is empty, so a double click at (5, 5) hits no row and leaves both edit and
    // list empty.
    QTest::mouseDClick(e.List->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(e.Edit->text().isEmpty());
    EXPECT_EQ(e.List->count(), 0);
}

}  // namespace
}  // namespace qx::test
