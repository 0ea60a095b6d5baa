#include "session/ConvertRangeCommand.h"

#include "session/RangeProblemText.h"
#include "trainer/RangeNotation.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tarvik {

namespace {

std::optional<RangeDialect> DialectNamed(std::string_view name)
{
    if (name == "plain")
        return RangeDialect::Plain;
    if (name == "solver")
        return RangeDialect::Solver;
    if (name == "equilab")
        return RangeDialect::Equilab;
    if (name == "flopzilla")
        return RangeDialect::Flopzilla;
    return std::nullopt;
}

// The problem, and for a short one-line text the text with a mark under the
// column.
void Report(std::ostream &err, std::string_view what, std::string_view text, const RangeProblem &problem)
{
    err << "tarvik: " << what << " at column " << problem.column << ": " << RangeProblemText(problem) << "\n";
    if (text.size() > 120 || text.find_first_of("\n\r\t") != std::string_view::npos)
        return;
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return;
    err << "  " << text << "\n  " << std::string(std::size_t(problem.column - 1), ' ') << "^\n";
}

} // namespace

int ConvertRangeCommand(std::string_view text, std::string_view dialect, std::ostream &out, std::ostream &err)
{
    const std::optional<RangeDialect> target = DialectNamed(dialect);
    if (!target && dialect != "combos") {
        err << "tarvik: unknown dialect '" << dialect << "': use solver, equilab, flopzilla, plain or combos\n";
        return 2;
    }
    const RangeParse parse = ParseRange(text);
    for (const RangeProblem &warning : parse.warnings)
        Report(err, "warning", text, warning);
    if (parse.error) {
        Report(err, "error", text, *parse.error);
        return 2;
    }
    const WeightedRange &range = *parse.range;
    if (!target) {
        for (int id = 0; id < Combo::Count; ++id)
            if (const Share weight = range.Weight(Combo(id)); weight > 0)
                out << Combo(id).Text() << ' ' << ShareAsFraction(weight) << '\n';
        return 0;
    }
    const std::optional<std::string> written = WriteRange(range, *target);
    if (!written) {
        err << "tarvik: plain notation has no weights, and this range has weights other than 1: "
               "use solver, equilab or flopzilla\n";
        return 1;
    }
    out << *written << '\n';
    return 0;
}

} // namespace tarvik
