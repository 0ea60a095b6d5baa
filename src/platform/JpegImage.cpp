#include "platform/JpegImage.h"

#include "platform/ScaledPicture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace tarvik {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Level -1 is a warning about damaged data (a truncated file gets padded with
// grey); we refuse such a picture. Trace messages (levels 0 and up) are dropped.
void EmitMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        ErrorExit(cinfo);
}

// Where the decoded rows go. Allocate() is called once the size is known and
// returns the first row, or null when no image of that size can be had.
struct Target {
    QImage image;
    uchar *Allocate(int width, int height)
    {
        image = QImage(width, height, QImage::Format_RGB32);
        return image.isNull() ? nullptr : image.bits();
    }
};

// Straight into RGB32, the format it is drawn in, with no copy to convert:
// 0xffRRGGBB as a 32-bit word, so its bytes in memory depend on the byte
// order. The ...A spaces, unlike ...X, promise the 0xff.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_ARGB;
#endif

// Only plain C data lives in this frame, so the longjmp out of libjpeg's error
// handler skips no destructor. Returns false with the reason in message.
bool Decode(const unsigned char *data, unsigned long size, Target *target, char *message)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo); // safe to destroy if creation fails
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.message[0] = '\0';

    if (setjmp(err.jump)) {
        std::strncpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = kRgb32Space;
    jpeg_start_decompress(&cinfo);

    uchar *bits = target->Allocate(int(cinfo.output_width), int(cinfo.output_height));
    if (bits == nullptr) {
        std::snprintf(message, JMSG_LENGTH_MAX, "Picture of %u x %u pixels is too large",
                      cinfo.output_width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const qsizetype stride = target->image.bytesPerLine();
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = bits + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray &data)
{
    Target target;
    char message[JMSG_LENGTH_MAX] = {};
    if (!Decode(reinterpret_cast<const unsigned char *>(data.constData()),
                static_cast<unsigned long>(data.size()), &target, message))
        throw EJpegError(std::string("JPEG decoding failed: ") + message);
    return target.image;
}

QImage LoadJpegResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EJpegError("JPEG picture " + path.toStdString() + " not found");
    try {
        return DecodeJpeg(file.readAll());
    } catch (const EJpegError &e) {
        throw EJpegError(path.toStdString() + ": " + e.what());
    }
}

QImage LoadJpegResource(const QString &path, int scale)
{
    const QString scaled = ScaledPicturePath(path, scale);
    if (scale == 1 || !QFile::exists(scaled))
        return LoadJpegResource(path);
    QImage picture = LoadJpegResource(scaled);
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace tarvik
