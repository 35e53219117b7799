// Item hints on a real X server: the hint window is mapped over the entry,
// which on X11 moves the mouse into another window unless the hint lets it
// through; the offscreen platform never shows that.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "controls/hint_check_list_box.h"
#include "desktop/x_input.h"

namespace qx {
namespace {

const QString kListHint = QStringLiteral("check all masks that should be used");

// Stays true for the whole time, or is false at some point.
bool HoldsFor(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (!cond())
            return false;
        QTest::qWait(20);
    }
    return cond();
}

class ItemHintOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(200, 200, 300, 120);
        auto* layout = new QVBoxLayout(&window);
        list = new THintCheckListBox(&window);
        list->setFixedSize(177, 57);
        list->setToolTip(kListHint);
        list->AddEntry(QStringLiteral("*.dll"), true);
        list->AddEntry(QStringLiteral("*.averyveryverylongextension_name_abc_and_more"), true);
        layout->addWidget(list);
        layout->addStretch();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Hints show only in the active window.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCursor::setPos(window.geometry().bottomRight() + QPoint(100, 100));
        QTest::qWait(100);
    }
    void TearDown() override { QToolTip::hideText(); }

    // A point on an entry's text, inside the list (a clipped entry's
    // rectangle reaches past the list's edge).
    QPoint GlobalOnText(int row) const
    {
        return list->viewport()->mapToGlobal(QPoint(40, list->visualItemRect(list->item(row)).center().y()));
    }
    // The mouse comes to rest at `pos` the way a user moves it there.
    void RestAt(const QPoint& pos)
    {
        QCursor::setPos(pos - QPoint(3, 0));
        QTest::qWait(50);
        QCursor::setPos(pos);
    }
    bool HintShown() const { return list->ItemHint()->isVisible(); }

    QWidget window;
    THintCheckListBox* list = nullptr;
};

TEST_F(ItemHintOnX, HintOfAClippedEntryStaysWhileTheMouseRests)
{
    RestAt(GlobalOnText(1));
    ASSERT_TRUE(test::WaitUntil([&] { return HintShown(); }, 4000));
    EXPECT_EQ(list->ItemHint()->Text(), list->item(1)->text());
    EXPECT_TRUE(HoldsFor([&] { return HintShown(); }, 1500)) << "the hint went away with the mouse at rest";
    ASSERT_NE(list->ItemHint()->windowHandle(), nullptr);
    EXPECT_TRUE(list->ItemHint()->windowHandle()->isExposed());
}

TEST_F(ItemHintOnX, MouseOverTheHintStillReachesTheList)
{
    RestAt(GlobalOnText(1));
    ASSERT_TRUE(test::WaitUntil([&] { return HintShown(); }, 4000));
    // A click on the hint's text lands on the entry beneath it.
    list->setCurrentRow(0);
    QTest::qWait(50);
    const QPoint onText = GlobalOnText(1);
    QWidget* target = QApplication::widgetAt(onText);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(onText));
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(ItemHintOnX, MovingToAFittingEntryBringsBackTheListsOwnHint)
{
    RestAt(GlobalOnText(1));
    ASSERT_TRUE(test::WaitUntil([&] { return HintShown(); }, 4000));
    RestAt(GlobalOnText(0));
    EXPECT_TRUE(test::WaitUntil([&] { return !HintShown(); }, 2000));
    EXPECT_TRUE(test::WaitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == kListHint; }, 4000));
    // And back onto the clipped entry without leaving the list.
    RestAt(GlobalOnText(1));
    EXPECT_TRUE(test::WaitUntil([&] { return HintShown(); }, 4000));
}

TEST_F(ItemHintOnX, LeavingTheListEndsTheHint)
{
    RestAt(GlobalOnText(1));
    ASSERT_TRUE(test::WaitUntil([&] { return HintShown(); }, 4000));
    QCursor::setPos(window.geometry().bottomRight() + QPoint(100, 100));
    EXPECT_TRUE(test::WaitUntil([&] { return !HintShown(); }, 2000));
}

}  // namespace
}  // namespace qx
