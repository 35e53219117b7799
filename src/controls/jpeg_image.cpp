/*
 * Decodes a JPEG held in memory through libjpeg. A local error handler jumps back into DecodeJpeg
 * instead of ending the process, and warnings are silenced. DecodeJpeg reads the header and
 * refuses any side above kMaxSide. It then decodes row by row into an RGB888 QImage and notes
 * whether the data has several scans.
 */
#include "controls/jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace qx {

namespace {

// libjpeg's default error handler ends the process; this one jumps back.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

void OnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->Jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// Larger pictures are refused before memory is taken for them.
constexpr JDIMENSION kMaxSide = 8192;

}  // namespace

JpegPicture DecodeJpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return JpegPicture();
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.Base);
    err.Base.error_exit = OnError;
    err.Base.emit_message = OnMessage;
    // Only plain data lives across the jump: the image is built after it.
    QImage* image = new QImage;
    // Any libjpeg error raised after this point lands here. The decompressor and the heap image
    // are freed, and a null picture is returned.
    if (setjmp(err.Jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        delete image;
        return JpegPicture();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool progressive = jpeg_has_multiple_scans(&cinfo);
    // Both sides are checked before pixel memory is taken: 8192x100 passes, 8193x1 is refused.
    bool fits = cinfo.image_width <= kMaxSide && cinfo.image_height <= kMaxSide;
    if (fits) {
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        *image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                        QImage::Format_RGB888);
        // A null QImage means the image for the output size could not be made. That path releases
        // libjpeg and returns null, like an oversized picture.
        fits = !image->isNull();
    }
    if (!fits) {
        jpeg_destroy_decompress(&cinfo);
        delete image;
        return JpegPicture();
    }
    // Each call advances output_scanline by one, and the row is written straight into the image's
    // scan line of the same number.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    JpegPicture result;
    result.Image = std::move(*image);
    result.Progressive = progressive;
    delete image;
    return result;
}

}  // namespace qx
