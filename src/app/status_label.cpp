#include "app/status_label.h"

#include <QPainter>
#include <QTextOption>

#include "controls/one_line_text.h"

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

void TStatusLabel::SetTrailer(const QString& trailer)
{
    if (trailer == trailer_)
        return;
    trailer_ = trailer;
    update();
}

int TStatusLabel::TrailerWidth() const
{
    return trailer_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(trailer_) + TabWidth() / 2;
}

void TStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QRect textRect = rect();
    if (!trailer_.isEmpty()) {
        p.drawText(rect(), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, trailer_);
        textRect.setRight(textRect.right() - TrailerWidth());
    }
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(TabWidth());
    p.setClipRect(textRect);
    // A path with a line break stays on the one line the label has; the
    // tabs of the status texts still go to their tab stops.
    p.drawText(QRectF(rect()), OneLineText(text(), true), option);
}

}  // namespace qx
