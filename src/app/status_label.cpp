#include "app/status_label.h"

#include <QPainter>
#include <QTextOption>

namespace qx {

TStatusLabel::TStatusLabel(QWidget* parent) : QLabel(parent)
{
    // Texts are shown as they are: an ampersand in a path stays an ampersand.
    setTextFormat(Qt::PlainText);
}

int TStatusLabel::TabWidth() const
{
    return 8 * fontMetrics().averageCharWidth();
}

void TStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(TabWidth());
    p.setClipRect(rect());
    p.drawText(QRectF(rect()), text(), option);
}

}  // namespace qx
