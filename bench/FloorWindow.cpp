// The fair floor of start-up: what any program with the main window's look
// must do before it is first seen. A main window with a menu bar, a client
// area of 700 x 435 showing the background picture (decoded at start by
// libjpeg, as the program does) and one label of text in a font, so that the
// font set-up (fontconfig) and the JPEG decoder are paid here as well. Shown
// and drawn once, then the process ends. Prints the time from main() to the
// first showing and the resident memory.
#include "ExitOnFirstExpose.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The least a decoder can do: straight into the format it is drawn in.
// Nothing with a destructor lives in this frame, for the longjmp.
bool Decode(const QByteArray &data, QImage *image)
{
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1); };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    *image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

class Picture : public QWidget {
public:
    Picture(const QImage &image, QWidget *parent)
        : QWidget(parent)
        , m_image(image)
    {
        setFixedSize(image.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();

    QFile file(QStringLiteral(":/floor/Background.jpg"));
    QImage background;
    if (!file.open(QIODevice::ReadOnly) || !Decode(file.readAll(), &background) ||
        background.size() != QSize(700, 435)) {
        std::fprintf(stderr, "floor window: the background picture cannot be decoded\n");
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
    auto *client = new Picture(background, &window);
    auto *label = new QLabel(QStringLiteral("Last Group"), client);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->move(307, 120);
    window.setCentralWidget(client);
    new tarvik::bench::ExitOnFirstExpose(&window);
    window.show();
    const int result = QApplication::exec();

    tarvik::bench::PrintShown(sinceMain, applicationNs);
    tarvik::bench::EndProcess(result);
}
