#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace tarvik {
namespace {

// The windows' texts are set letter by letter, each at its own advance, as
// they always were: no kerning pulls "AV" or "Wo" together, at any size.
TEST(Fonts, TextIsSetWithoutKerning)
{
    ASSERT_FALSE(SansFamily().isEmpty()) << "no sans-serif face installed";
    for (const int pixels : {16, 19, 24}) {
        for (const bool bold : {false, true}) {
            const QFontMetricsF metrics(SansFont(pixels, bold));
            for (const QString &pair : {QStringLiteral("AV"), QStringLiteral("Wo"), QStringLiteral("Te")}) {
                // Kerning would move these pairs by half a pixel or more.
                EXPECT_NEAR(metrics.horizontalAdvance(pair),
                            metrics.horizontalAdvance(pair.left(1)) + metrics.horizontalAdvance(pair.mid(1)), 0.01)
                    << pair.toStdString() << " at " << pixels << " px" << (bold ? ", bold" : "");
            }
        }
    }
}

} // namespace
} // namespace tarvik
