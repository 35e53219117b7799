/*
 * Lays out only the combo box's arrow and edit field: the arrow is a strip one scroll-bar width
 * wide at the right edge, the edit field fills the rest inside a 2-pixel frame, and right-to-left
 * layouts are mirrored; every other part comes from the proxied application style.
 */
#include "app/drop_down_style.h"

#include <QApplication>
#include <QStyleOptionComboBox>

namespace qx {

namespace {

// The frame drawn around the whole control.
constexpr int kFrame = 2;

}  // namespace

DropDownStyle::DropDownStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect DropDownStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const
{
    if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = option->rect;
    const int button = pixelMetric(PM_ScrollBarExtent, option, widget);
    // With a 41-pixel-wide box and a 16-pixel extent, the arrow starts at x 25 and the edit field
    // is 41 - 16 - 4 = 21 wide.
    const QRect rect = sub == SC_ComboBoxArrow
                           ? QRect(r.right() - button + 1, r.top(), button, r.height())
                           : QRect(r.left() + kFrame, r.top() + kFrame, r.width() - button - 2 * kFrame,
                                   r.height() - 2 * kFrame);
    return visualRect(option->direction, r, rect);
}

}  // namespace qx
