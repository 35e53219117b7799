/*
 * Tests THintCheckListBox's hint logic at two levels. The first level feeds made-up widths and
 * rectangles to NeedsItemHint, AvailableTextWidth and PlanHint. The second shows a real list and
 * sends synthetic tool-tip, move, leave and click events to its viewport. PlanHint chooses between
 * an item hint carrying a clipped entry's full text and the list's ordinary tool tip. It returns
 * CursorRect, the area where that choice holds. The fixture's list is narrow enough that its
 * second entry is clipped and its first is not.
 */
#include "controls/hint_check_list_box.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace qx {
namespace {

// Available width is client width minus text start, 177 − 20 = 157. A hint is needed only for
// strictly wider text, so 157 fits, 158 does not, and zero width never needs one.
TEST(ItemHintRule, WidthBoundary)
{
    const struct {
        int ClientWidth, TextStart, TextWidth;
        bool ItemHint;
    } cases[] = {
        {177, 20, 157, false},  // exactly fits
        {177, 20, 158, true},   // one pixel wider
        {177, 20, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedsItemHint(c.TextWidth, AvailableTextWidth(c.ClientWidth, c.TextStart)), c.ItemHint)
            << c.ClientWidth << " " << c.TextStart << " " << c.TextWidth;
}

// Entries 13 pixels high from y = 0; widths above 100 are clipped.
HintPlan Plan(const std::vector<int>& widths, int under, int firstVisible = 0, QRect client = QRect(0, 0, 120, 200))
{
    // Entry rectangles are placed relative to the first visible entry, so with firstVisible 1
    // entry 1 sits at y 0. 100 is the available width, so any width above it is clipped.
    return PlanHint(
        static_cast<int>(widths.size()), 100, under, firstVisible, client,
        [&](int i) { return widths[static_cast<std::size_t>(i)]; },
        [&](int i) -> std::optional<QRect> { return QRect(0, (i - firstVisible) * 13, 120, 13); });
}

// For the ordinary hint the client area is cut at the nearest visible clipped entries. Widths
// {150, 50, 50, 150} with the mouse on entry 1 give y 13 to 38, between entry 0 (y 0–12) and entry
// 3 (from y 39).
TEST(PlanHint, ItemHintOrNarrowedOrdinaryArea)
{
    const QRect client(0, 0, 120, 200);
    const struct {
        const char* Name;
        std::vector<int> Widths;
        int Under;
        int FirstVisible;
        int ItemIndex;
        QRect Cursor;
    } cases[] = {
        {"empty list: ordinary hint over the whole list", {}, -1, 0, -1, client},
        {"clipped entry under the mouse: its own rectangle", {50, 150, 50}, 1, 0, 1, QRect(0, 13, 120, 13)},
        {"fitting entries only: whole list", {50, 50, 50}, 1, 0, -1, client},
        {"ends above the next clipped entry", {50, 50, 150, 50}, 0, 0, -1, QRect(0, 0, 120, 26)},
        {"starts below the nearest clipped entry above", {150, 150, 50, 50}, 3, 0, -1, QRect(0, 26, 120, 174)},
        {"both sides", {150, 50, 50, 150}, 1, 0, -1, QRect(0, 13, 120, 26)},
        {"below the last entry: from the last clipped one down", {150, 50, 150, 50}, -1, 0, -1,
         QRect(0, 39, 120, 161)},
        {"clipped entries out of sight above are not looked at", {150, 50, 50}, 2, 1, -1, client},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HintPlan plan = Plan(c.Widths, c.Under, c.FirstVisible, client);
        EXPECT_EQ(plan.ItemIndex, c.ItemIndex);
        EXPECT_EQ(plan.CursorRect, c.Cursor);
    }
}

class HintListFixture : public ::testing::Test {
protected:
    // At 177 pixels "*.dll" fits and the long path does not; the list's own tool tip is what the
    // ordinary hint shows.
    void SetUp() override
    {
        list.resize(177, 80);
        list.setToolTip(QStringLiteral("check all masks that should be used"));
        list.AddEntry(QStringLiteral("*.dll"), true);
        list.AddEntry(QStringLiteral("/a/very/long/folder/path/that/cannot/fit/into/the/narrow/list"), false);
        list.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { QToolTip::hideText(); }

    QPoint CenterOf(int row) const { return list.visualItemRect(list.item(row)).center(); }
    // Rest sends the help event raised when the mouse stops, and Move a buttonless move. Both go
    // to the viewport, whose coordinates visualItemRect uses.
    void Rest(const QPoint& pos)
    {
        QHelpEvent help(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &help);
    }
    void Move(const QPoint& pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, list.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }

    THintCheckListBox list;
};

// The hint's text lands on the entry's text: its top-left is the text origin, vertically centred
// in the entry, minus the window's insets. The ordinary tool tip stays hidden.
TEST_F(HintListFixture, ClippedEntryShowsItsTextOverItselfInTheListFont)
{
    Rest(CenterOf(1));
    const THintWindowCustomFont* hint = list.ItemHint();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Text(), list.item(1)->text());
    EXPECT_EQ(hint->font(), list.font());
    const QRect entry = list.visualItemRect(list.item(1));
    const QPoint textTopLeft = list.viewport()->mapToGlobal(
        QPoint(entry.left() + list.TextStart(1), entry.top() + (entry.height() - list.fontMetrics().height()) / 2));
    EXPECT_EQ(hint->geometry().topLeft(),
              textTopLeft - QPoint(THintWindowCustomFont::kInsetX, THintWindowCustomFont::kInsetY));
    EXPECT_FALSE(QToolTip::isVisible());
}

// Plain moves switch between the item hint and none, with no new help event.
TEST_F(HintListFixture, MovingBetweenEntriesSwapsHintsWithoutLeavingTheList)
{
    Rest(CenterOf(0));
    EXPECT_FALSE(list.ItemHint()->isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("check all masks that should be used"));
    Move(CenterOf(1));
    EXPECT_TRUE(list.ItemHint()->isVisible());
    Move(CenterOf(0));
    EXPECT_FALSE(list.ItemHint()->isVisible());
    Move(CenterOf(1));
    ASSERT_TRUE(list.ItemHint()->isVisible());
    // Showing the hint window can make the platform report a leave while the
    // mouse is still on the entry; only a mouse now elsewhere ends the hint.
    QCursor::setPos(list.viewport()->mapToGlobal(QPoint(30, CenterOf(1).y())));
    // The same Leave is sent twice and only the cursor position differs; the hint closes only once
    // the cursor is outside the list.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list.viewport(), &leave);
    EXPECT_TRUE(list.ItemHint()->isVisible());
    QCursor::setPos(list.mapToGlobal(QPoint(list.width() + 50, list.height() + 50)));
    QApplication::sendEvent(list.viewport(), &leave);
    EXPECT_FALSE(list.ItemHint()->isVisible());
}

// A click on the hint reaches the list: it selects row 1 beneath and hides the hint.
TEST_F(HintListFixture, MouseGivenToTheHintReachesTheEntryBeneath)
{
    list.setCurrentRow(0);
    Rest(CenterOf(1));
    auto* hint = const_cast<THintWindowCustomFont*>(list.ItemHint());
    ASSERT_TRUE(hint->isVisible());
    QTest::mouseClick(hint, Qt::LeftButton, Qt::NoModifier, QPoint(10, hint->height() / 2));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_FALSE(hint->isVisible());
}

// Entry 1 is the last and the only clipped entry, so the ordinary area starts one pixel below its
// bottom.
TEST_F(HintListFixture, BelowTheEntriesTheOrdinaryHintStartsUnderTheLastClippedOne)
{
    const QRect last = list.visualItemRect(list.item(1));
    QPoint below(5, last.bottom() + 10);
    HintPlan plan = list.ShowHintAt(below, list.viewport()->mapToGlobal(below));
    EXPECT_EQ(plan.ItemIndex, -1);
    EXPECT_EQ(plan.CursorRect.top(), last.bottom() + 1);
    EXPECT_FALSE(list.ItemHint()->isVisible());
}

// With no entries, the ordinary hint area is the whole viewport and no item hint appears.
TEST_F(HintListFixture, EmptyListShowsOnlyTheOrdinaryHint)
{
    list.clear();
    HintPlan plan = list.ShowHintAt(QPoint(5, 5), list.viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(plan.ItemIndex, -1);
    EXPECT_EQ(plan.CursorRect, list.viewport()->rect());
    EXPECT_FALSE(list.ItemHint()->isVisible());
}

}  // namespace
}  // namespace qx
