// Draws the 64 card pictures as palette BMPs, each at 1x (NAME.bmp) and at 2x
// (NAME@2x.bmp), and a contact sheet of the 1x ones.
//
//   tarvik_cardart OUTPUT_DIR CONTACT_SHEET_PNG

#include "CardBack.h"
#include "CardCanvas.h"
#include "CardFace.h"
#include "PaletteBmp.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <QTextStream>

#include <vector>

using namespace tarvik;
using namespace tarvik::cardart;

namespace {

struct Picture {
    QString name;
    QImage image;
    int bitsPerPixel;
};

// The file name of a picture at a scale: "S10", "S10@2x".
QString ScaledName(const QString &name, int scale)
{
    return scale == 1 ? name : name + QStringLiteral("@%1x").arg(scale);
}

std::vector<Picture> AllPictures(int scale)
{
    std::vector<Picture> pictures;
    for (int suit = Spades; suit <= Hearts; ++suit)
        for (int value = 1; value <= 13; ++value)
            pictures.push_back({FaceName(CardValue(value), CardSuit(suit)),
                                DrawFace(CardValue(value), CardSuit(suit), scale), 8});
    for (int design = 0; design < BackDesignCount; ++design)
        pictures.push_back({BackName(BackDesign(design)), DrawBack(BackDesign(design), scale),
                            BackBitsPerPixel(BackDesign(design))});
    return pictures;
}

// Four rows of thirteen faces, one suit a row, and the twelve backs below, on
// felt.
QImage ContactSheet(const std::vector<QImage> &cards)
{
    constexpr int margin = 14, gap = 6, columns = 13, rows = 5;
    const int width = 2 * margin + columns * CardWidth + (columns - 1) * gap;
    const int height = 2 * margin + rows * CardHeight + (rows - 1) * gap;
    QImage sheet(width, height, QImage::Format_RGB32);
    QPainter painter(&sheet);
    QRadialGradient felt(QPointF(width / 2.0, height / 2.0), width * 0.7);
    felt.setColorAt(0, Felt.lighter(125));
    felt.setColorAt(1, Felt.darker(130));
    painter.fillRect(sheet.rect(), felt);
    for (int i = 0; i < int(cards.size()); ++i) {
        const int row = i / columns;
        int column = i % columns;
        int left = margin + column * (CardWidth + gap);
        if (row == rows - 1) // twelve backs: centre the row
            left += (CardWidth + gap) / 2;
        painter.drawImage(left, margin + row * (CardHeight + gap), cards[std::size_t(i)]);
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: tarvik_cardart OUTPUT_DIR CONTACT_SHEET_PNG\n";
        return 2;
    }
    const QDir outputDir(QString::fromLocal8Bit(argv[1]));
    const QString sheetPath = QString::fromLocal8Bit(argv[2]);
    if (!outputDir.exists() && !QDir().mkpath(outputDir.path())) {
        err << "cannot create " << outputDir.path() << "\n";
        return 1;
    }

    std::vector<QImage> stored;
    for (const int scale : PictureScales) {
        const QSize size(CardWidth * scale, CardHeight * scale);
        for (const Picture &picture : AllPictures(scale)) {
            const QString path =
                outputDir.filePath(ScaledName(picture.name, scale) + QStringLiteral(".bmp"));
            QString error;
            if (!WritePaletteBmp(picture.image, picture.bitsPerPixel, path, &error)) {
                err << path << ": " << error << "\n";
                return 1;
            }
            // Read each file back as the program will, so a bad file stops us here.
            const QImage back(path);
            if (back.isNull() || back.size() != size ||
                back.format() != QImage::Format_Indexed8 ||
                back.colorCount() != (1 << picture.bitsPerPixel)) {
                err << path << ": does not read back as a " << picture.bitsPerPixel << "-bit "
                    << size.width() << " x " << size.height() << " picture\n";
                return 1;
            }
            if (scale == 1)
                stored.push_back(back);
        }
    }

    if (!ContactSheet(stored).save(sheetPath, "PNG")) {
        err << "cannot write " << sheetPath << "\n";
        return 1;
    }
    return 0;
}
