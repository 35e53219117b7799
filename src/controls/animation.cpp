#include "controls/animation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace qx {

namespace {

const QColor kOutline(64, 64, 64);
const QColor kFolderFill(240, 200, 80);
const QColor kPageFill(255, 255, 255);
const QColor kLensFill(180, 220, 255, 150);
const QColor kBinFill(150, 160, 170);

// A folder 30 x 22 whose top-left corner is `at`.
void DrawFolder(QPainter& p, QPointF at)
{
    QPainterPath path;
    path.moveTo(at + QPointF(0, 4));
    path.lineTo(at + QPointF(10, 4));
    path.lineTo(at + QPointF(13, 0));
    path.lineTo(at + QPointF(22, 0));
    path.lineTo(at + QPointF(24, 4));
    path.lineTo(at + QPointF(30, 4));
    path.lineTo(at + QPointF(30, 22));
    path.lineTo(at + QPointF(0, 22));
    path.closeSubpath();
    p.setPen(kOutline);
    p.setBrush(kFolderFill);
    p.drawPath(path);
}

// A sheet of paper 14 x 18 with a folded corner, top-left at `at`.
void DrawPage(QPainter& p, QPointF at)
{
    QPainterPath path;
    path.moveTo(at);
    path.lineTo(at + QPointF(10, 0));
    path.lineTo(at + QPointF(14, 4));
    path.lineTo(at + QPointF(14, 18));
    path.lineTo(at + QPointF(0, 18));
    path.closeSubpath();
    p.setPen(kOutline);
    p.setBrush(kPageFill);
    p.drawPath(path);
    p.drawLine(at + QPointF(10, 0), at + QPointF(10, 4));
    p.drawLine(at + QPointF(10, 4), at + QPointF(14, 4));
    for (int line = 0; line < 3; ++line)
        p.drawLine(at + QPointF(3, 8 + line * 3), at + QPointF(11, 8 + line * 3));
}

// A magnifying glass whose lens is centred on `centre`.
void DrawMagnifier(QPainter& p, QPointF centre)
{
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(5, 5), centre + QPointF(11, 11));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kLensFill);
    p.drawEllipse(centre, 7, 7);
}

// A waste bin 22 x 26, top-left at `at`.
void DrawBin(QPainter& p, QPointF at)
{
    p.setPen(kOutline);
    p.setBrush(kBinFill);
    p.drawRect(QRectF(at + QPointF(-2, 0), QSizeF(26, 4)));
    QPainterPath body;
    body.moveTo(at + QPointF(0, 4));
    body.lineTo(at + QPointF(22, 4));
    body.lineTo(at + QPointF(19, 26));
    body.lineTo(at + QPointF(3, 26));
    body.closeSubpath();
    p.drawPath(body);
    for (int x = 6; x <= 16; x += 5)
        p.drawLine(at + QPointF(x, 8), at + QPointF(x, 23));
}

// Where a page flying from `from` to `to` is at time t in [0, 1): along an arc.
QPointF FlightPoint(QPointF from, QPointF to, double t)
{
    QPointF straight = from + (to - from) * t;
    return straight - QPointF(0, 18 * std::sin(t * M_PI));
}

}  // namespace

TAnimate::TAnimate(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &TAnimate::Step);
}

void TAnimate::SetClip(Animation clip)
{
    if (clip == clip_)
        return;
    clip_ = clip;
    frame_ = 0;
    if (clip_ == Animation::None)
        timer_.stop();
    else
        timer_.start();
    update();
}

void TAnimate::Step()
{
    frame_ = (frame_ + 1) % kFrameCount;
    update();
}

void TAnimate::paintEvent(QPaintEvent*)
{
    if (clip_ == Animation::None)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = static_cast<double>(frame_) / kFrameCount;
    const double cx = width() / 2.0;
    const double base = height() / 2.0 + 11;  // bottom line of the drawn objects
    const QPointF leftSpot(cx - 80, base - 22);
    const QPointF rightSpot(cx + 50, base - 22);

    switch (clip_) {
    case Animation::FindFolder: {
        // The lens circles over a folder.
        const QPointF folder(cx - 15, base - 22);
        DrawFolder(p, folder);
        const double angle = t * 2 * M_PI;
        DrawMagnifier(p, folder + QPointF(15 + 16 * std::cos(angle), 11 + 8 * std::sin(angle)));
        break;
    }
    case Animation::FindFile: {
        // The lens sweeps to and fro along a row of pages.
        for (int i = -2; i <= 2; ++i)
            DrawPage(p, QPointF(cx - 7 + i * 22, base - 18));
        const double sweep = std::sin(t * 2 * M_PI);
        DrawMagnifier(p, QPointF(cx + 48 * sweep, base - 10));
        break;
    }
    case Animation::DeleteFile: {
        // Pages fly out of a folder into the bin.
        DrawFolder(p, leftSpot);
        DrawBin(p, rightSpot + QPointF(4, -4));
        DrawPage(p, FlightPoint(leftSpot + QPointF(8, -4), rightSpot + QPointF(8, -6), t));
        break;
    }
    case Animation::CopyFiles: {
        // Pages fly from one folder to another.
        DrawFolder(p, leftSpot);
        DrawFolder(p, rightSpot);
        DrawPage(p, FlightPoint(leftSpot + QPointF(8, -4), rightSpot + QPointF(8, -4), t));
        break;
    }
    case Animation::None:
        break;
    }
}

}  // namespace qx
