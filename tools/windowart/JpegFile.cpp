/*
 * Converts a QImage to packed RGB and feeds it to libjpeg row by row, into a file opened
 * beforehand. Failures inside the library travel by longjmp back into the compressing function,
 * which returns false, and only then become a C++ exception. The owner of the file handle sits
 * outside the jumped-over frames, so the file is closed on every path.
 */
#include "JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace tarvik {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// libjpeg reports a fatal error through error_exit, which must not return;
// we jump back out of the library instead of throwing through C frames.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void JumpOut(j_common_ptr info)
{
    // The cast holds only while manager is the first member of ErrorJump.
    auto *jump = reinterpret_cast<ErrorJump *>(info->err);
    (*info->err->format_message)(info, jump->message);
    std::longjmp(jump->back, 1);
}

// Only trivially destructible locals here: a longjmp may leave this frame.
bool Compress(std::FILE *file, const QImage &rgb, int quality, ErrorJump &errors)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOut;
    // Armed before jpeg_create_compress, which can itself fail; returns 0 now and 1 when JumpOut
    // lands here.
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Must follow jpeg_set_defaults, which would put back halved chroma resolution.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched singly because QImage pads them to four bytes: 350 pixels take 1052
        // bytes, not 1050.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

void WriteJpeg(const QImage &image, const QString &path, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::string name = path.toStdString();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error("cannot write " + name);
    }
    ErrorJump errors{};
    if (!Compress(file.get(), rgb, quality, errors)) {
        throw std::runtime_error("libjpeg cannot write " + name + ": " + errors.message);
    }
    // Small pictures may still sit in the stdio buffer, so a full disk can first show here.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        throw std::runtime_error("cannot write " + name);
    }
}

} // namespace tarvik
