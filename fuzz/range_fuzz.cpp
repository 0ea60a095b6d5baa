// Any text: the reader gives a range or an error inside the text, and a
// range it gives is written and read back the same in every dialect.
#include "trainer/RangeNotation.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

int Characters(std::string_view text)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 1;
        i += length;
    }
    return count;
}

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
    const RangeParse parse = ParseRange(text);
    Require(bool(parse.range) != bool(parse.error));
    const int characters = Characters(text);
    for (const RangeProblem &warning : parse.warnings)
        Require(!IsError(warning.kind) && warning.column >= 1 && warning.column <= characters && !warning.text.empty());
    if (parse.error) {
        Require(IsError(parse.error->kind) && parse.error->column >= 1 && parse.error->column <= characters);
        return 0;
    }
    for (RangeDialect dialect :
         {RangeDialect::Plain, RangeDialect::Solver, RangeDialect::Equilab, RangeDialect::Flopzilla}) {
        const auto written = WriteRange(*parse.range, dialect);
        if (!written) {
            Require(dialect == RangeDialect::Plain);
            continue;
        }
        const RangeParse again = ParseRange(*written);
        Require(again.range && *again.range == *parse.range && again.warnings.empty());
    }
    return 0;
}
