// Face pictures: JPEG files are decoded with libjpeg, other formats with Qt's image readers.
#include "language/LQNPLang.h"
#include "text/RegularFile.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Decodes face-picture files to QImage. JPEG data goes through libjpeg with errors redirected to a
// longjmp, and anything else goes through QImage::loadFromData. Files over 32 MiB and pictures
// with a side over 8192 pixels give an empty image, as does any decoding failure.
constexpr qint64 kMaxPictureFile = 32 * 1024 * 1024;
constexpr unsigned kMaxPictureSide = 8192;

// mgr must stay the first member. libjpeg is given &mgr, and jpegFail casts that pointer back to
// the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo)
{
    // Replaces libjpeg's default error exit. Control returns to the setjmp in decodeJpeg, which
    // destroys the decompressor and reports failure.
    std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

// Discards libjpeg's warning and trace messages.
void jpegSilence(j_common_ptr, int) {}

// Decodes into an image made before the jump point; nothing with a destructor lives between
// setjmp and a possible longjmp.
bool decodeJpeg(const QByteArray &data, QImage &out)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The size limit is checked from the header, before any pixel memory is allocated.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxPictureSide
        || cinfo.image_height > kMaxPictureSide) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Asks libjpeg for three-byte RGB rows, which match Format_RGB888. A source that cannot be
    // converted to 3 components is rejected below.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                 QImage::Format_RGB888);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.scanLine(static_cast<int>(cinfo.output_scanline));
        // Each scanline is decoded straight into the image's own row.
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

QImage LoadPictureFile(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !LqText::OpenRegularFile(f) || f.size() > kMaxPictureFile)
        return QImage();
    const QByteArray data = f.readAll();
    // Data starting with the JPEG start-of-image marker is decoded by libjpeg, whatever the file
    // name says.
    if (data.startsWith("\xFF\xD8")) {
        QImage img;
        if (!decodeJpeg(data, img))
            return QImage();
        return img;
    }
    QImage img;
    img.loadFromData(data);
    // Qt decodes before this limit is applied, so an oversized non-JPEG is rejected only after
    // decoding.
    if (img.width() > int(kMaxPictureSide) || img.height() > int(kMaxPictureSide))
        return QImage();
    return img;
}
