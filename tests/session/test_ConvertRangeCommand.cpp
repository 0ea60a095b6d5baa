#include "session/ConvertRangeCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tarvik {
namespace {

struct Conversion {
    const char *text;
    const char *dialect;
    int exitCode;
    const char *out;
    // Lines the error stream must hold, in this order; nothing else.
    const char *err;
};

class ConvertRange : public testing::TestWithParam<Conversion> {};

TEST_P(ConvertRange, PrintsTheRangeOrSaysWhyNot)
{
    const Conversion &c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ConvertRangeCommand(c.text, c.dialect, out, err), c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Command, ConvertRange,
    testing::Values(
        Conversion{"100: AA, 25: AKs", "solver", 0, "AA,AKs:0.25\n", ""},
        Conversion{"AA,AKs:0.25", "flopzilla", 0, "AA, [25]AKs[/25]\n", ""},
        Conversion{"[25]AKs[/25], AA", "equilab", 0, "100: AA, 25: AKs\n", ""},
        Conversion{"AKs, AKo, JJ+", "plain", 0, "JJ+, AK\n", ""},
        Conversion{"", "solver", 0, "\n", ""},
        Conversion{"AhKh, AA:0.5", "combos", 0,
                   "AsAd 0.5\nAsAc 0.5\nAsAh 0.5\nAdAc 0.5\nAdAh 0.5\nAcAh 0.5\nAhKh 1\n", ""},
        Conversion{"AKs:0.5", "plain", 1, "",
                   "tarvik: plain notation has no weights, and this range has weights other than 1: use solver, "
                   "equilab or flopzilla\n"},
        Conversion{"AA, AAo", "solver", 2, "",
                   "tarvik: error at column 5: 'AAo': a pair is neither suited nor offsuit\n"
                   "  AA, AAo\n"
                   "      ^\n"},
        Conversion{"98s+, KK", "solver", 0, "KK,98s\n",
                   "tarvik: warning at column 1: '98s+' is read as 98s alone; solver tools read it as the "
                   "connectors above it, written AKs-98s\n"
                   "  98s+, KK\n"
                   "  ^\n"},
        Conversion{"AA, K2-K5", "pokerstove", 2, "",
                   "tarvik: unknown dialect 'pokerstove': use solver, equilab, flopzilla, plain or combos\n"}));

TEST(ConvertRange, ALongOrManyLinedTextIsNotEchoed)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ConvertRangeCommand("AA,\nKK,\nK2-K5", "solver", out, err), 2);
    EXPECT_EQ(err.str(), "tarvik: error at column 9: 'K2-K5' runs upwards: write a run from its top hand down, "
                         "like 99-55 or K5s-K2s\n");
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace tarvik
