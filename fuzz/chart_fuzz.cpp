// Any file: the reader gives a chart or errors placed inside the file, and
// a chart it gives is written and read back the same.
#include "trainer/ChartText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvik;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const ChartParse parse = ParseChart(text);
    Require(bool(parse.chart) == parse.errors.empty());
    Require(parse.errors.size() <= std::size_t(ChartLimits::MaxProblems + 4 * ChartLimits::MaxAnswers + 8));
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto *problems : {&parse.errors, &parse.warnings})
        for (const ChartProblem &p : *problems)
            Require(p.line >= 1 && p.line <= lines + 1 && p.column >= 1);
    if (parse.chart) {
        Require(CheckChart(*parse.chart).empty());
        const ChartParse again = ParseChart(WriteChart(*parse.chart));
        Require(again.chart && *again.chart == *parse.chart && again.warnings.empty());
    }
    return 0;
}
