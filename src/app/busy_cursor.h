// The busy cursor (arrow with a small hourglass) switched on and off by
// code that talks to the window through an interface: whatever is still on
// when the object goes is switched off, so the cursor is restored also when
// that code fails half-way.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace qx {

class BusyCursorSwitch {
public:
    BusyCursorSwitch() = default;
    ~BusyCursorSwitch()
    {
        while (on_-- > 0)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursorSwitch(const BusyCursorSwitch&) = delete;
    BusyCursorSwitch& operator=(const BusyCursorSwitch&) = delete;

    void Set(bool on)
    {
        if (on) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            ++on_;
        } else if (on_ > 0) {
            QGuiApplication::restoreOverrideCursor();
            --on_;
        }
    }

private:
    int on_ = 0;
};

}  // namespace qx
