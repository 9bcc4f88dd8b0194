/*
 * Decodes JPEG data with libjpeg into an RGB32 picture and turns libjpeg's fatal errors into a
 * false result. HtmlDecodeJpeg installs an error manager whose exit jumps back to the setjmp in
 * Decode. It also owns the objects Decode uses and passes them in by pointer. The caller's image
 * is assigned only after Decode succeeds.
 */
#include "html/HtmlImageDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// mgr must stay the first member, because libjpeg hands back only its address and JpegFail casts
// that address to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return; jumping ends decoding at the setjmp in Decode.
void JpegFail(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings and messages are silenced.
void JpegQuiet(j_common_ptr, int) {}
void JpegNoOutput(j_common_ptr) {}

// Everything that may jump lives in here; the caller's image is only written through a pointer.
bool Decode(jpeg_decompress_struct *cinfo, JpegError *err, const QByteArray *data, QImage *image,
            std::vector<JSAMPLE> *row)
{
    // setjmp returns nonzero after JpegFail jumps; the decoder is then released and the data
    // refused.
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // Every colour space other than CMYK and YCCK is asked for as RGB, and YCCK is converted to
    // CMYK by libjpeg.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const qint64 w = cinfo->image_width, h = cinfo->image_height;
    // Checked before jpeg_start_decompress, so oversized headers never get their buffers
    // allocated.
    if (w < 1 || h < 1 || w > HtmlMaxImageSide || h > HtmlMaxImageSide || w * h > HtmlMaxImagePixels) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_start_decompress(cinfo);
    const int comps = cinfo->output_components;
    if ((cmyk && comps != 4) || (!cmyk && comps != 3)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    *image = QImage(int(cinfo->output_width), int(cinfo->output_height), QImage::Format_RGB32);
    if (image->isNull()) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    row->assign(size_t(cinfo->output_width) * size_t(comps), 0);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[1] = {row->data()};
        const int y = int(cinfo->output_scanline);
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1)
            break;
        auto *out = reinterpret_cast<QRgb *>(image->scanLine(y));
        const JSAMPLE *in = row->data();
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x, in += comps) {
            if (cmyk) {
                // Adobe writes CMYK inverted.
                const int k = in[3];
                // Each channel is scaled by K/255, so (255,0,128) with K 128 gives (128,0,64).
                out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
            } else {
                out[x] = qRgb(in[0], in[1], in[2]);
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

} // namespace

bool HtmlDecodeJpeg(const QByteArray &Data, QImage &Image)
{
    // Data under four bytes is refused without calling libjpeg.
    if (Data.size() < 4)
        return false;
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    err.mgr.output_message = JpegNoOutput;
    std::vector<JSAMPLE> row;
    QImage result;
    if (!Decode(&cinfo, &err, &Data, &result, &row))
        return false;
    Image = result;
    return true;
}
