// Decodes a JPEG picture with libjpeg(-turbo) directly.
#pragma once

#include <QByteArray>
#include <QImage>

namespace qx {

struct JpegPicture {
    QImage Image;  // null when the data is not a JPEG picture that can be decoded
    bool Progressive = false;
};

// Damaged or cut-off data gives a null image (or, for data cut off inside
// the picture, what libjpeg could decode), never an abort.
JpegPicture DecodeJpeg(const QByteArray& data);

}  // namespace qx
