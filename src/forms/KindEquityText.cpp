/*
 * Words a hand kind's equity for tooltips and other short texts. Percent does the lookup and the
 * rounding, and the other functions set its result into their sentences, so an equity that cannot
 * be given reads "unknown" in each of them.
 */
#include "forms/KindEquityText.h"

#include "equity/KindEquity.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>

namespace tarvik {

namespace KindEquityText {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("KindEquityText", text);
}

} // namespace

QString Percent(HandKind kind, int opponents)
{
    const std::optional<double> equity = KindEquity(kind, opponents);
    if (!equity)
        return Tr("unknown");
    // The equity is a fraction of 1, written with the default locale's decimal sign. One opponent
    // gets two decimals and more get one: 0.852 reads "85.20 %" or "85.2 %".
    return Tr("%1 %").arg(QLocale().toString(100 * *equity, 'f', opponents == 1 ? 2 : 1));
}

QString AgainstOneHand(HandKind kind)
{
    return Tr("Equity against one random hand: %1").arg(Percent(kind, 1));
}

QString AgainstRandomHands(HandKind kind)
{
    QString text = Tr("Equity against random hands:");
    constexpr std::array kOpponents = {1, 2, 5, 9};
    for (int opponents : kOpponents) {
        // The break goes before each line, so the text does not end with an empty one.
        text += QLatin1Char('\n');
        text += opponents == 1 ? Tr("1 hand: %1").arg(Percent(kind, 1))
                               : Tr("%1 hands: %2").arg(opponents).arg(Percent(kind, opponents));
    }
    return text;
}

QString Short(HandKind kind)
{
    return Tr("%1 against one hand").arg(Percent(kind, 1));
}

} // namespace KindEquityText

} // namespace tarvik
