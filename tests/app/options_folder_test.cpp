// Folder list editing on the options page: adding through the folder
// dialog (answered by a scripted picker), removing, Delete, double click.
#include <QImage>
#include <QTest>

#include "app/form_fixture.h"
#include "settings/folder_list_rules.h"
#include "support/scripted_folder_picker.h"

namespace qx::test {
namespace {

// Helpers that fill the folder list, read it back as path and tick pairs, and report the selected
// row.
class OptionsFolderTest : public FormTest {
protected:
    void Fill(const std::vector<std::pair<std::string, bool>>& entries)
    {
        for (const auto& [path, checked] : entries)
            AddFolder(path, checked);
        // Entries added here bypass the Add button, so the minus button is set by hand: enabled
        // only while the list has entries.
        form.ButtonRemoveFo->setEnabled(!entries.empty());
    }
    std::vector<std::pair<std::string, bool>> Entries() const
    {
        std::vector<std::pair<std::string, bool>> out;
        for (int i = 0; i < form.CLBoxFo->count(); ++i)
            out.emplace_back(form.CLBoxFo->item(i)->text().toStdString(), form.CLBoxFo->IsChecked(i));
        return out;
    }
    // Gives the row of the first selected item, or -1 when nothing is selected.
    int Selected(THintCheckListBox* list) const
    {
        auto items = list->selectedItems();
        return items.isEmpty() ? -1 : list->row(items.first());
    }
};

// Each case gives the entries before, the picker's answer, the entries after and the message boxes
// in order. A folder inside a checked one is refused, one inside an unchecked one is added ticked,
// a parent of a listed folder is added unticked with a notice, and letter case is ignored when
// looking for a duplicate.
TEST_F(OptionsFolderTest, AddFolderOutcomes)
{
    using EntryList = std::vector<std::pair<std::string, bool>>;
    const struct Case {
        const char* Name;
        EntryList Listed;
        bool Confirm;
        std::string Chosen;
        EntryList After;
        std::vector<std::pair<unsigned, std::string>> Boxes;  // style, text
    } cases[] = {
        {"cancel is silent", {{"/data", true}}, false, "/x", {{"/data", true}}, {}},
        {"empty choice", {}, true, "", {}, {{MB_ICONERROR | MB_OK, kMsgInvalidFolderChoice}}},
        {"added checked", {{"/data", true}}, true, "/other", {{"/data", true}, {"/other", true}}, {}},
        {"refused inside checked folder", {{"/data", true}}, true, "/data/pics", {{"/data", true}},
         {{MB_ICONERROR | MB_OK, FormatNotice(kFmtInsideCheckedFolder, "/data/pics", "/data")}}},
        {"inside unchecked folder: added checked", {{"/data", false}}, true, "/data/pics",
         {{"/data", false}, {"/data/pics", true}}, {}},
        {"listed subfolder: added unchecked", {{"/data/pics", true}}, true, "/data",
         {{"/data/pics", true}, {"/data", false}},
         {{MB_ICONINFORMATION | MB_OK, FormatNotice(kFmtListedFolderInside, "/data/pics", "/data")}}},
        {"other letter case already listed", {{"/Data", true}}, true, "/data", {{"/Data", true}},
         {{MB_ICONINFORMATION | MB_OK, FormatNotice(kFmtFolderAlreadyListed, "/data")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing both the list and the recorded boxes keeps each case from seeing the last one's
        // entries or messages.
        form.CLBoxFo->clear();
        boxer.boxes.clear();
        Fill(c.Listed);
        // The scripted answer is what the dialog opened by the next click returns.
        if (c.Confirm)
            picker.Choose(c.Chosen);
        else
            picker.Cancel();
        form.ButtonAddFo->click();
        EXPECT_EQ(Entries(), c.After);
        ASSERT_EQ(boxer.boxes.size(), c.Boxes.size());
        for (std::size_t i = 0; i < c.Boxes.size(); ++i) {
            EXPECT_EQ(boxer.boxes[i].Flags, c.Boxes[i].first);
            EXPECT_EQ(boxer.boxes[i].Text.toStdString(), c.Boxes[i].second);
        }
        // After the add, the minus button is enabled exactly when entries remain.
        EXPECT_EQ(form.ButtonRemoveFo->isEnabled(), !c.After.empty());
        if (c.After.size() > c.Listed.size()) {
            EXPECT_EQ(Selected(form.CLBoxFo), 0);  // nothing was selected: the first entry is
        }
    }
}

// The first click comes with nothing selected and passes an empty start folder. After row 1 is
// selected, the second click passes "/b" along with the caption, an empty root and both flags.
TEST_F(OptionsFolderTest, DialogGetsTheSelectedFolderAsStartAndMustExist)
{
    Fill({{"/a", true}, {"/b", false}});
    picker.Cancel();
    form.ButtonAddFo->click();
    form.CLBoxFo->setCurrentRow(1);
    form.ButtonAddFo->click();
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[0].Initial, "");
    EXPECT_EQ(picker.calls[1].Initial, "/b");
    EXPECT_EQ(picker.calls[1].Caption, QString::fromUtf8("选择文件夹"));
    EXPECT_EQ(picker.calls[1].Root, "");
    EXPECT_TRUE(picker.calls[1].MustExist);
    EXPECT_TRUE(picker.calls[1].NewStyle);
}

// Removing the last row selects the new last row. Removing a middle row keeps the same index, now
// on the entry that moved up. With no selection, nothing is removed and the first row is selected.
TEST_F(OptionsFolderTest, RemoveMovesTheSelectionOrDisablesMinus)
{
    const struct {
        const char* Name;
        int Count;
        int Selected;  // -1: none
        int CountAfter;
        int SelectedAfter;
        bool MinusEnabled;
    } cases[] = {
        {"last of three", 3, 2, 2, 1, true},
        {"middle of three", 3, 1, 2, 1, true},
        {"the only one", 1, 0, 0, -1, false},
        {"no selection: only selects the first", 3, -1, 3, 0, true},
        {"empty list: nothing", 0, -1, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        form.CLBoxFo->clear();
        for (int i = 0; i < c.Count; ++i)
            AddFolder("/f" + std::to_string(i));
        form.ButtonRemoveFo->setEnabled(c.Count > 0);
        if (c.Selected >= 0)
            form.CLBoxFo->setCurrentRow(c.Selected);
        // Calls the handler directly, which reaches it even where the button is disabled and
        // click() would do nothing.
        form.ButtonRemoveClick(form.ButtonRemoveFo);
        EXPECT_EQ(form.CLBoxFo->count(), c.CountAfter);
        EXPECT_EQ(Selected(form.CLBoxFo), c.SelectedAfter);
        EXPECT_EQ(form.ButtonRemoveFo->isEnabled(), c.MinusEnabled);
    }
}

TEST_F(OptionsFolderTest, DeleteKeyRemovesWhateverTheModifiersAndWithMinusDisabled)
{
    // Each list gets two entries with the first selected. Delete, with every modifier held, still
    // removes that entry and leaves "two".
    for (THintCheckListBox* list : {form.CLBoxFo, form.CLBoxLiMa, form.CLBoxExMa}) {
        list->AddEntry(QStringLiteral("one"), true);
        list->AddEntry(QStringLiteral("two"), true);
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("two"));
        QTest::keyClick(list, Qt::Key_A);  // other keys are left alone
        EXPECT_EQ(list->count(), 1);
    }
    // The "-" buttons were never enabled; Delete still emptied the list.
    ASSERT_FALSE(form.ButtonRemoveFo->isEnabled());
    QTest::keyClick(form.CLBoxFo, Qt::Key_Delete);
    EXPECT_EQ(form.CLBoxFo->count(), 0);
    QTest::keyClick(form.CLBoxFo, Qt::Key_Delete);  // empty: nothing happens
    EXPECT_EQ(form.CLBoxFo->count(), 0);
}

TEST_F(OptionsFolderTest, DoubleClickBelowTheEntriesAddsAFolderButNotOnAnEntry)
{
    // Makes the options tab current so the list is laid out and visualItemRect gives a real
    // rectangle to click on.
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    AddFolder("/a");
    // Cancelling leaves the list as it is, so only the count of picker calls shows whether the
    // dialog opened.
    picker.Cancel();
    QWidget* viewport = form.CLBoxFo->viewport();
    const QRect entry = form.CLBoxFo->visualItemRect(form.CLBoxFo->item(0));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, entry.center());
    EXPECT_TRUE(picker.calls.empty());
    // Ten pixels below the only entry is empty space: a right double click there opens nothing,
    // and a left one opens the dialog once.
    QTest::mouseDClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, entry.bottom() + 10));
    EXPECT_TRUE(picker.calls.empty());
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, entry.bottom() + 10));
    EXPECT_EQ(picker.calls.size(), 1u);
}

// In the 11 by 14 image, the inked points trace the left slope from (1,6) up to the tip at (5,2),
// the right slope down to (10,7), and the shaft from (5,7) to (5,11). Just above the tip, just
// below the shaft and the corners stay blank.
TEST_F(OptionsFolderTest, ArrowIsDrawnPointingUp)
{
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    QImage image = form.pbArrowUp->grab().toImage();
    ASSERT_EQ(image.size(), QSize(11, 14));
    const QRgb ink = form.pbArrowUp->palette().color(QPalette::WindowText).rgb();
    auto inked = [&](int x, int y) { return image.pixel(x, y) == ink; };
    for (QPoint p : {QPoint(1, 6), QPoint(3, 4), QPoint(5, 2), QPoint(8, 5), QPoint(10, 7), QPoint(5, 7),
                     QPoint(5, 11)})
        EXPECT_TRUE(inked(p.x(), p.y())) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(5, 12), QPoint(5, 1), QPoint(0, 0), QPoint(9, 12)})
        EXPECT_FALSE(inked(p.x(), p.y())) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace qx::test
