// The folder dialog on a real X server: the suggestion list is a popup that
// grabs the mouse, so a click meant for OK or the tree reaches the list
// first. The offscreen platform has no grabs and cannot show this.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "controls/browse_folder_dlg.h"
#include "desktop/x_input.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::TempTree;
using test::WaitUntil;

std::string Bare(const std::string& dir) { return dir.substr(0, dir.size() - 1); }

class FolderDialogOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::HaveXdotool())
            GTEST_SKIP() << "xdotool missing";
        tree.Dir("photos/beach");
        tree.Dir("music");
        dlg = std::make_unique<BrowseFolderDlg>(nullptr, QStringLiteral("选择文件夹"), "", Bare(tree.Root()), true, true);
        dlg->move(100, 100);
        dlg->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        popup = dlg->Edit()->completer()->popup();
    }

    void TypeText(const std::string& text)
    {
        ASSERT_TRUE(test::XClick(dlg->Edit()));
        ASSERT_TRUE(test::XKey(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(test::XType(QString::fromStdString(text)));
    }

    // Types into the edit box until the suggestion list shows.
    void TypeWithListOpen(const std::string& text)
    {
        TypeText(text);
        if (!WaitUntil([&] { return popup->isVisible(); }, 2000)) {
            ASSERT_TRUE(test::XKey(QStringLiteral("Down")));  // the arrow keys open it
        }
        ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }, 3000)) << "the suggestion list never opened";
    }

    QTreeView* Tree() const { return dlg->findChild<QTreeView*>(QStringLiteral("folderTree")); }

    TempTree tree;
    std::unique_ptr<BrowseFolderDlg> dlg;
    QAbstractItemView* popup = nullptr;
};

TEST_F(FolderDialogOnX, OkClickedWhileTheListIsOpenTakesTheTypedFolder)
{
    TypeWithListOpen(tree.Root() + "photos");
    ASSERT_TRUE(test::XClick(dlg->OkButton()));
    ASSERT_TRUE(WaitUntil([&] { return !dlg->isVisible(); }, 3000)) << "OK did not answer the first click";
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->Folder(), tree.Root() + "photos");
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(FolderDialogOnX, TreeClickedWhileTheListIsOpenSelectsThatFolder)
{
    TypeWithListOpen(tree.Root() + "mus");
    // The top folder is the tree's current row; its parent row lies above,
    // brought to the middle of the tree: at its top it would lie under the
    // list, which drops down from the edit box over the tree, and a click
    // there is the list's. The tree fills in its folders in the background,
    // and rows that come in above the parent move it down: the index must
    // follow its row, and the click waits until the row has held its place
    // for a while.
    QTreeView* view = Tree();
    const QModelIndex current = view->currentIndex();
    const QPersistentModelIndex parent = current.parent();
    ASSERT_TRUE(parent.isValid());
    QRect row;
    for (int step = 0, still = 0; step < 100 && still < 10; ++step) {
        view->scrollTo(parent, QAbstractItemView::PositionAtCenter);
        QTest::qWait(50);
        const QRect now = view->visualRect(parent);
        still = now == row ? still + 1 : 0;
        row = now;
    }
    // The list may still be shrinking to the suggestions of the last letters.
    const QPoint clickAt = view->viewport()->mapToGlobal(row.center());
    auto listRect = [&] {
        return popup->isVisible() ? QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()) : QRect();
    };
    WaitUntil([&] { return !listRect().contains(clickAt); }, 3000);
    const QRect popupBefore = listRect();
    ASSERT_FALSE(popupBefore.contains(clickAt)) << "the list covers the row";
    ASSERT_TRUE(test::XClick(view->viewport(), row.center()));
    const auto* model = static_cast<const QFileSystemModel*>(view->model());
    ASSERT_TRUE(WaitUntil([&] { return view->currentIndex() == parent; }, 3000))
        << "the tree did not answer the first click: clicked at (" << clickAt.x() << "," << clickAt.y()
        << ") for " << model->filePath(parent).toStdString() << ", current now "
        << model->filePath(view->currentIndex()).toStdString() << ", row now at ("
        << view->visualRect(parent).center().x() << "," << view->visualRect(parent).center().y()
        << "), list was at (" << popupBefore.x() << "," << popupBefore.y() << " " << popupBefore.width() << "x"
        << popupBefore.height() << "), list visible now " << popup->isVisible();
    EXPECT_FALSE(popup->isVisible());
    const std::string parentPath = QFile::encodeName(model->filePath(parent)).toStdString();
    EXPECT_EQ(dlg->StatusLine()->text().toStdString(), parentPath);
    EXPECT_TRUE(dlg->OkButton()->isEnabled());

    // A change in the folder typed in reads it again; that does not bring
    // the list back over the next click.
    tree.File("mus-new.txt", "x");
    QTest::qWait(800);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_TRUE(test::XClick(dlg->OkButton()));
    ASSERT_TRUE(WaitUntil([&] { return !dlg->isVisible(); }, 3000));
    EXPECT_EQ(dlg->Folder(), parentPath);
}

TEST_F(FolderDialogOnX, StatusNamesTheSelectionAgainAfterARefusedPath)
{
    TypeText(tree.Root() + "nothing-here");
    ASSERT_TRUE(WaitUntil([&] { return !popup->isVisible(); }, 2000));
    ASSERT_TRUE(test::XClick(dlg->OkButton()));
    ASSERT_TRUE(WaitUntil([&] { return !dlg->OkButton()->isEnabled(); }, 3000));
    EXPECT_EQ(dlg->StatusLine()->text(), QString::fromUtf8(kNoValidDirectory));
    EXPECT_TRUE(dlg->isVisible());
    // Typing on enables OK again and the status line names the selection.
    ASSERT_TRUE(test::XClick(dlg->Edit()));
    ASSERT_TRUE(test::XKey(QStringLiteral("End")));
    ASSERT_TRUE(test::XKey(QStringLiteral("BackSpace")));
    ASSERT_TRUE(WaitUntil([&] { return dlg->OkButton()->isEnabled(); }, 2000));
    EXPECT_EQ(dlg->StatusLine()->text().toStdString(), dlg->SelectedPath());
}

}  // namespace
}  // namespace qx
