#pragma once

#include "trainer/HandChart.h"
#include "trainer/RangeNotation.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// A chart as a text file a person can read, edit, diff and mail:
//
//   tarvik-chart 1
//   id: open-early
//   name: Open from early position
//   scenario: First in, groups 1 to 3
//   dealt: all
//   default: Fold
//   answer: Raise | r | #c0392b | JJ+,AKs,AKo
//   answer: Fold | f | #7f8c8d
//
// One "field: value" a line, '#' lines are comments. An answer line holds
// the label, the key, the colour and the range in which the answer is given,
// split by '|'; the combinations not named take the default answer, whose
// own line names no range. "dealt" (all when absent) and "versus" (none when
// absent) are ranges too.
inline constexpr int ChartFormatVersion = 1;

// What one chart file may hold; more is refused, so that no file can make
// reading it take much memory or time.
namespace ChartLimits {
inline constexpr std::size_t MaxFileBytes = 1024 * 1024;
inline constexpr std::size_t MaxLineBytes = 64 * 1024;
inline constexpr int MaxAnswers = 32;
inline constexpr int MaxIdCharacters = 64;
inline constexpr int MaxNameCharacters = 100;
inline constexpr int MaxScenarioCharacters = 200;
inline constexpr int MaxLabelCharacters = 40;
// Reading stops after this many errors, with one more that says so.
inline constexpr int MaxProblems = 100;
} // namespace ChartLimits

enum class ChartProblemKind {
    // Errors: no chart is made.
    FileTooLarge,
    LineTooLong,
    InvalidUtf8,
    // A control character (a tab too, inside a name, label or key), or a
    // character that turns the writing direction: refused, never shown.
    ControlCharacter,
    NotAChart,      // the first line is not "tarvik-chart N"
    NewerFormat,    // "tarvik-chart 2": written by a newer Tarvik
    NotAField,      // a line with no "field:"
    UnknownField,   // "colour: ...", alone on its line
    RepeatedField,  // a second "name:"
    MissingField,   // no id, name, default or answer; placed after the last line
    EmptyValue,     // "id:" with nothing after it, an answer with no label
    TooLongValue,   // an id, name, scenario or label over its limit
    SurroundingSpace, // a value that starts or ends with a space (written values only)
    SeparatorInLabel, // a '|' in a label (written values only)
    TooManyAnswers,
    DuplicateLabel,
    BadKey,           // more than one character, or a blank
    DuplicateKey,
    BadColour,        // not "#rrggbb"
    UnknownDefault,   // the default names no answer
    RangeOnDefault,   // the default answer's line names a range
    RangeError,       // the range's own error is in `range`
    SharesOverWhole,  // a combination given more than always, over all answers
    DealtWeight,      // the dealt range weighs a combination between 0 and 1
    TooManyProblems,
    // Warnings: the chart is made.
    RangeWarning, // the range's own warning is in `range`
};

bool IsError(ChartProblemKind kind);
// A short stable code: "line-too-long", "range-error".
std::string_view ChartProblemCode(ChartProblemKind kind);

struct ChartProblem {
    ChartProblemKind kind{};
    // 1-based, the column in characters (UTF-8 sequences).
    int line = 0;
    int column = 0;
    // The text at fault as it stands (at most 80 bytes of it), or what it
    // names: the combination whose shares go over the whole, the missing
    // field's name.
    std::string text;
    // For RangeError and RangeWarning, the range's own problem.
    std::optional<RangeProblemKind> range;

    friend bool operator==(const ChartProblem &, const ChartProblem &) = default;
};

struct ChartParse {
    // Set exactly when there are no errors.
    std::optional<HandChart> chart;
    std::vector<ChartProblem> errors;
    std::vector<ChartProblem> warnings;
};

// Reads a chart file's text, checking everything; a file with any error
// makes no chart.
ChartParse ParseChart(std::string_view text);

// The chart's file. ParseChart reads it back to an equal chart whenever
// CheckChart finds nothing.
std::string WriteChart(const HandChart &chart);

// What a file could not hold of this chart (a label with a '|', a name with a
// line break, two answers on one key ...), placed where WriteChart puts it.
std::vector<ChartProblem> CheckChart(const HandChart &chart);

} // namespace tarvik
