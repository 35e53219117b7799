/*
 * Paints the four row images once, on first use, and hands out references to the cached pixmaps.
 * Each image is a sheet outlined in dark grey, with a darker triangle for the fold. Checked images
 * also get an X of two lines, each 2 pixels wide.
 */
#include "controls/state_images.h"

#include <QPainter>
#include <QPolygon>
#include <array>

namespace qx {

namespace {

constexpr int kFold = 4;  // size of the folded corner

QPixmap PaintStateImage(int index)
{
    // Bit 0 picks the crossed-out form and indices 2 and 3 the light shade, so index 3 is a
    // near-white sheet, crossed out.
    const bool checked = (index & 1) != 0;
    const bool light = index >= 2;

    QPixmap pixmap(kStateImageWidth, kStateImageHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);

    // These are the last pixel column and row, 11 and 14, so the fold cut runs from (7,0) to
    // (11,4).
    const int right = kStateImageWidth - 1;
    const int bottom = kStateImageHeight - 1;
    // The sheet without its top right corner.
    const QPolygon sheet({QPoint(0, 0), QPoint(right - kFold, 0), QPoint(right, kFold),
                          QPoint(right, bottom), QPoint(0, bottom)});
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(light ? QColor(250, 250, 250) : QColor(160, 160, 160));
    painter.drawPolygon(sheet);

    // The fold: a small triangle in a darker shade.
    const QPolygon fold({QPoint(right - kFold, 0), QPoint(right - kFold, kFold), QPoint(right, kFold)});
    painter.setBrush(light ? QColor(200, 200, 200) : QColor(110, 110, 110));
    painter.drawPolygon(fold);

    if (checked) {
        QPen cross(QColor(24, 24, 24));
        cross.setWidth(2);
        cross.setCapStyle(Qt::FlatCap);
        painter.setPen(cross);
        // The cross runs from (2,3) to (9,12) and from (9,3) to (2,12). FlatCap keeps its ends
        // from reaching past those points.
        painter.drawLine(QPoint(2, 3), QPoint(right - 2, bottom - 2));
        painter.drawLine(QPoint(right - 2, 3), QPoint(2, bottom - 2));
    }
    return pixmap;
}

}  // namespace

const QPixmap& StateImage(int index)
{
    // The first call paints all four images. Every later call shares this static array.
    static const std::array<QPixmap, kStateImageCount> images = [] {
        std::array<QPixmap, kStateImageCount> painted;
        for (int i = 0; i < kStateImageCount; ++i)
            painted[static_cast<std::size_t>(i)] = PaintStateImage(i);
        return painted;
    }();
    // Masking keeps any int in range: 5 gives image 1 and -1 gives image 3.
    return images[static_cast<std::size_t>(index & 3)];
}

}  // namespace qx
