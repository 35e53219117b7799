/*
 * Focuses a widget as if by keyboard, flagging its window so the frame draws; null does nothing.
 */
#include "controls/keyboard_focus.h"

#include <QWidget>

namespace qx {

void GiveKeyboardFocus(QWidget* widget)
{
    if (!widget)
        return;
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(Qt::ShortcutFocusReason);
    widget->update();
}

}  // namespace qx
