#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarvik {

QString SansFamily()
{
    // The font system answers any family name with some face, a monospaced
    // serif one where no sans-serif matches, so ask for one really installed.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char *name : {"MS Sans Serif", "Liberation Sans", "Arimo", "Arial"}) {
            if (installed.contains(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        }
        return QString();
    }();
    return family;
}

QFont SansFont(int pixels, bool bold)
{
    QFont font(SansFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Latin text needs no shaping: each character its glyph, each glyph its
    // advance, as the windows' texts were always set (no kerning). It spares
    // HarfBuzz at every text measured or drawn, and its set-up for each face
    // and size.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace tarvik
