// Moving the keyboard focus from code, shown as keyboard focus is.
#pragma once

class QWidget;

namespace qx {

// Gives `widget` the keyboard focus with the focus frame drawn, as after Tab:
// the style draws the frame only once the keyboard has moved the focus in a
// window, and a control focused by the program (after a warning, say) must
// show that Space and the arrow keys now act on it.
void GiveKeyboardFocus(QWidget* widget);

}  // namespace qx
