/*
 * Turns problem codes from range parsing, chart checking and the chart store into translated
 * sentences for the player. The functions nest: StoreResult words the errors of an invalid chart
 * through ChartProblem, which words range problems through RangeProblem. They hold no state and
 * change nothing, so the caller decides where a sentence appears. The quoted text comes from the
 * input, so it is put in after the numbers or together with the other values, and a percent sign
 * in it is not read as a placeholder.
 */
#include "forms/ChartWords.h"

namespace tarvik {

QString ChartWords::RangeProblem(const tarvik::RangeProblem &problem)
{
    const QString text = QString::fromStdString(problem.text);
    QString what;
    // There is no default case, so a compiler that checks enum switches can point out a kind
    // without a sentence. Such a kind would leave only the column and an empty text.
    switch (problem.kind) {
    case RangeProblemKind::UnknownCharacter:
        what = tr("'%1' is not used in range notation").arg(text);
        break;
    case RangeProblemKind::NotAHand:
        what = tr("'%1' is not a hand (like AKs, TT, KQ or AhKh)").arg(text);
        break;
    case RangeProblemKind::SuitedPair:
        what = tr("'%1': a pair is neither suited nor offsuit").arg(text);
        break;
    case RangeProblemKind::SameCard:
        what = tr("'%1' names the same card twice").arg(text);
        break;
    case RangeProblemKind::ReversedRun:
        what = tr("'%1' runs upwards: write a run from its top hand down, like 99-55").arg(text);
        break;
    case RangeProblemKind::MismatchedRun:
        what = tr("'%1': both ends of a run must be hands of one shape, without '+'").arg(text);
        break;
    case RangeProblemKind::UnevenRun:
        what = tr("'%1': in a run the first rank stays (KTo-K8o) or both move together (AQo-86o)").arg(text);
        break;
    case RangeProblemKind::ComboRun:
        what = tr("'%1': a run is of hands like AKs, not of single combinations").arg(text);
        break;
    case RangeProblemKind::Unexpected:
        what = tr("'%1' has no hand or weight to belong to").arg(text);
        break;
    case RangeProblemKind::MissingWeight:
        what = tr("a weight from 0 to 1 is missing after the colon, at '%1'").arg(text);
        break;
    case RangeProblemKind::BadWeight:
        what = tr("'%1' is not a weight (like 0.25, or 25 in brackets)").arg(text);
        break;
    case RangeProblemKind::WeightAboveOne:
        what = tr("'%1' weighs more than always (1, or 100 %)").arg(text);
        break;
    case RangeProblemKind::BadGroupTag:
        what = tr("'%1' is not a group mark like [25] or [/25]").arg(text);
        break;
    case RangeProblemKind::NestedGroup:
        what = tr("'%1' opens a group inside another one").arg(text);
        break;
    case RangeProblemKind::UnopenedGroupEnd:
        what = tr("'%1' closes a group that was never opened").arg(text);
        break;
    case RangeProblemKind::GroupEndMismatch:
        what = tr("'%1' closes a group opened with another weight").arg(text);
        break;
    case RangeProblemKind::UnclosedGroup:
        what = tr("'%1' opens a group that is never closed").arg(text);
        break;
    case RangeProblemKind::TooLong:
        // The limit is quoted here and not the text, which in this case is longer than a message
        // can hold well.
        what = tr("the range is longer than %1 bytes").arg(MaxRangeTextLength);
        break;
    case RangeProblemKind::ConnectorPlus:
        what = tr("'%1' is read as the hand alone, not the connectors above it").arg(text);
        break;
    case RangeProblemKind::RepeatedHand:
        what = tr("'%1' gives hands again with another weight: the last weight counts").arg(text);
        break;
    case RangeProblemKind::LowRankFirst:
        what = tr("'%1' names the lower rank first; read with the higher one first").arg(text);
        break;
    case RangeProblemKind::LetterCase:
        what = tr("'%1' is read with ranks in capitals and suits in small letters").arg(text);
        break;
    }
    // The column goes in first because a number can hold no placeholder. The sentence, which may
    // quote "%1" from the input, goes in last and is not searched again.
    return tr("Column %1: %2").arg(problem.column).arg(what);
}

QString ChartWords::ChartProblem(const tarvik::ChartProblem &problem)
{
    const QString text = QString::fromStdString(problem.text);
    switch (problem.kind) {
    case ChartProblemKind::DuplicateLabel:
        return tr("two answers are called '%1'").arg(text);
    case ChartProblemKind::DuplicateKey:
        return tr("two answers have the key '%1'").arg(text);
    case ChartProblemKind::BadKey:
        return tr("'%1' is not a key: one character, not a blank").arg(text);
    case ChartProblemKind::EmptyValue:
        return tr("a name or label cannot be empty");
    case ChartProblemKind::TooLongValue:
        return tr("'%1' is too long").arg(text);
    case ChartProblemKind::SurroundingSpace:
        return tr("'%1' starts or ends with a blank").arg(text);
    case ChartProblemKind::SeparatorInLabel:
        return tr("a label cannot hold '|'");
    case ChartProblemKind::ControlCharacter:
        return tr("'%1' holds a character that cannot be shown").arg(text);
    case ChartProblemKind::TooManyAnswers:
        return tr("a chart has at most %1 answers").arg(ChartLimits::MaxAnswers);
    case ChartProblemKind::RangeError:
    case ChartProblemKind::RangeWarning:
        if (problem.range)
            return tr("line %1: %2")
                .arg(problem.line)
                .arg(RangeProblem(tarvik::RangeProblem{*problem.range, problem.column, problem.text}));
        break;
    // Kinds without a sentence of their own fall through to the one below, which shows their code,
    // so a new kind is still reported before anyone words it.
    default:
        break;
    }
    // The code's length is passed along with its data, so it need not end in a zero byte. The
    // quoted text goes in last.
    return tr("line %1, column %2: %3 ('%4')")
        .arg(problem.line)
        .arg(problem.column)
        .arg(QString::fromLatin1(ChartProblemCode(problem.kind).data(), qsizetype(ChartProblemCode(problem.kind).size())))
        .arg(text);
}

QString ChartWords::StoreResult(const ChartStoreResult &result)
{
    const QString file = QString::fromStdString(result.file.string());
    switch (result.error) {
    case ChartStoreError::None:
        // Success gives an empty string, so showing the result of a good operation clears the
        // message line.
        return {};
    case ChartStoreError::BuiltIn:
        return tr("The built-in hand groups cannot be changed, replaced or deleted.");
    case ChartStoreError::NotFound:
        return tr("No chart has the id '%1' any more.").arg(QString::fromStdString(result.id));
    case ChartStoreError::Exists:
        return tr("A chart with the id '%1' is there already (%2).").arg(QString::fromStdString(result.id), file);
    case ChartStoreError::Invalid: {
        // Warnings are left out: they do not make a chart invalid, and listing them would hide
        // what does.
        QStringList lines;
        for (const tarvik::ChartProblem &problem : result.problems)
            if (IsError(problem.kind))
                lines << ChartProblem(problem);
        // A chart that came from no file has an empty path, and the sentence then begins with
        // "This".
        return tr("%1 is not a chart Tarvik can take: %2").arg(file.isEmpty() ? tr("This") : file, lines.join(QStringLiteral("; ")));
    }
    case ChartStoreError::TooLarge:
        return tr("%1 is larger than a chart file can be.").arg(file);
    case ChartStoreError::NotAFile:
        return tr("%1 is not a file.").arg(file);
    case ChartStoreError::DuplicateId:
        return tr("%1 has the id '%2', which an earlier file holds already.").arg(file, QString::fromStdString(result.id));
    case ChartStoreError::TooManyCharts:
        return tr("%1 holds more than %2 charts; the rest are not read.").arg(file).arg(ChartStore::MaxCharts);
    case ChartStoreError::Io:
        // The wording after the file name is the system's own for the error code, so it does not
        // come from the translations here.
        return tr("%1: %2").arg(file, QString::fromStdString(result.io.message()));
    }
    // Reached only for a value outside the cases above; the bare file name is then better than
    // nothing.
    return file;
}

QString ChartWords::DialectName(RangeDialect dialect)
{
    switch (dialect) {
    case RangeDialect::Solver:
        return tr("Solver (PioSolver, GTO Wizard)");
    case RangeDialect::Equilab:
        return tr("Equilab");
    case RangeDialect::Flopzilla:
        return tr("Flopzilla, GTO+");
    case RangeDialect::Plain:
        return tr("Plain, no weights");
    }
    // Only a value outside the enum's cases gets here, and it has an empty name.
    return {};
}

} // namespace tarvik
