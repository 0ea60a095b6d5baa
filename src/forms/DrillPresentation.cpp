/*
 * Turns the trainer's verdicts, counts and error rows into texts and colours, keeping no state of
 * its own. Answer labels come from the chart through Label, whose empty text for an unknown answer
 * steers the sentences to a shorter wording. ErrorSentence reads its cells by position, so it
 * depends on the order in which ErrorRowTexts lists them.
 */
#include "forms/DrillPresentation.h"

#include "trainer/Ranks.h"

#include <QCoreApplication>

namespace tarvik::DrillPresentation {

namespace {

QString Tr(const char *text)
{
    // Texts are looked up in the MainWindow context; a translation filed under another context is
    // not found.
    return QCoreApplication::translate("MainWindow", text);
}

QString Label(const HandChart &chart, int answer)
{
    return chart.IsAnswer(answer) ? QString::fromStdString(chart.Answer(answer).label) : QString();
}

} // namespace

QString VerdictText(const HandChart &chart, const Verdict &verdict)
{
    // A negative truth means that the verdict has no answer to show.
    return verdict.truth < 0 ? QString() : Label(chart, verdict.truth);
}

ColorValue VerdictColor(const Verdict &verdict)
{
    switch (verdict.kind) {
    case VerdictKind::Right:
        return clGreen;
    case VerdictKind::Wrong:
        return clRed;
    case VerdictKind::LookedUp:
    case VerdictKind::Cleared:
        return clBlack;
    case VerdictKind::None:
        break;
    }
    return clWindowText;
}

QString SubjectCaption(VerdictSubject subject)
{
    // The trailing blanks are the design's: the captions are set that way.
    switch (subject) {
    // This caption and the next differ by the blank alone, which also makes them two separate
    // source texts for translation.
    case VerdictSubject::None:
        return Tr("Last Group");
    case VerdictSubject::LastHand:
        return Tr("Last Group ");
    case VerdictSubject::ThisHand:
        return Tr("This Group ");
    }
    return {};
}

QString CountText(int count)
{
    return QString::number(count);
}

QString SuccessText(std::optional<int> percent)
{
    // The start's design text has no blank; every later one has.
    if (!percent)
        return Tr("0%");
    // A percentage of 0 gives "0 %", which still differs from the "0%" shown without one.
    return Tr("%1 %").arg(*percent);
}

QStringList ErrorRowTexts(const HandChart &chart, const ErrorRow &row)
{
    const QString hand = row.hand ? QString::fromStdString(HandText(row.hand->first, row.hand->second)) : QString();
    const QString truth = row.truth ? Label(chart, *row.truth) : QString();
    const QString given = row.given ? Label(chart, *row.given) : QString();
    return {hand, truth, given};
}

QString VerdictSentence(const HandChart &chart, const Verdict &verdict)
{
    const QString group = VerdictText(chart, verdict);
    // Tested before the kind, so a verdict without a labelled answer reads the same whatever its
    // kind.
    if (group.isEmpty())
        return Tr("No answer yet");
    switch (verdict.kind) {
    case VerdictKind::Right:
        return Tr("Right, group %1").arg(group);
    case VerdictKind::Wrong:
        // The given answer may be missing from the chart; the sentence then leaves it out instead
        // of ending in an empty label.
        if (!chart.IsAnswer(verdict.given))
            return Tr("Wrong: group %1").arg(group);
        return Tr("Wrong: group %1, you answered %2").arg(group, Label(chart, verdict.given));
    case VerdictKind::None:
    case VerdictKind::LookedUp:
    case VerdictKind::Cleared:
        break;
    }
    return Tr("Group %1").arg(group);
}

QString ErrorSentence(const QStringList &cells)
{
    // value() gives an empty text for a position past the end, so a short list is no error.
    const QString hand = cells.value(0);
    const QString group = cells.value(1);
    const QString answer = cells.value(2);
    // With either label missing there is nothing to compare, so the hand stands alone, and may
    // itself be empty.
    if (group.isEmpty() || answer.isEmpty())
        return hand;
    return Tr("%1: group %2, you answered %3").arg(hand, group, answer);
}

} // namespace tarvik::DrillPresentation
