// Style of the options page's narrow drop-down lists (33 and 41 pixels wide).
#pragma once

#include <QProxyStyle>

namespace qx {

// The drop-down button is as wide as a scroll bar, as on the desktop the
// window was laid out for, so that the texts ("<", "kB", "MB") fit beside it
// in the designed widths; everything else is drawn by the application style.
class DropDownStyle final : public QProxyStyle {
public:
    DropDownStyle();
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

}  // namespace qx
