/*
 * Checks the edits that set how often an answer is played in a chart, and the counts read from the
 * result. The tests start from one three-answer chart with Fold as the default, edit single kinds
 * or a whole range, and read cells back as shares of FullShare. A cell's shares have to keep
 * adding up to the whole, and a refused edit has to leave the chart equal to a copy taken before
 * it.
 */
#include "forms/ChartEdits.h"

#include "trainer/RangeNotation.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tarvik {
namespace {

// Raise, Call, Fold; Fold the default, as a new chart in the window.
HandChart ThreeAnswers()
{
    return HandChart("t", "T", {{"Raise", "r", std::nullopt}, {"Call", "c", std::nullopt}, {"Fold", "f", std::nullopt}}, 2);
}

WeightedRange Range(std::string_view text)
{
    // A text that does not parse is reported with the text itself, and the test then goes on with
    // an empty range instead of reading an empty optional.
    const RangeParse parse = ParseRange(text);
    EXPECT_TRUE(parse.range) << text;
    return parse.range.value_or(WeightedRange());
}

const HandKind AKs = *HandKind::Parse("AKs");
const HandKind QQ = *HandKind::Parse("QQ");

std::vector<Share> CellOf(const HandChart &chart, HandKind kind)
{
    const std::span<const Share> cell = chart.Cell(CombosOf(kind).front());
    return {cell.begin(), cell.end()};
}

struct FrequencyCase {
    const char *name;
    std::vector<Share> before; // Raise, Call, Fold of every AKs combination
    int answer;
    Share share;
    std::vector<Share> after;
};

class SetFrequencyTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(SetFrequencyTest, GivesTheShareAndTheRestInProportion)
{
    const FrequencyCase &c = GetParam();
    HandChart chart = ThreeAnswers();
    for (Combo combo : CombosOf(AKs))
        ASSERT_TRUE(chart.SetCell(combo, c.before));
    const HandKind kinds[] = {AKs};
    ASSERT_TRUE(SetFrequency(chart, kinds, c.answer, c.share));
    for (Combo combo : CombosOf(AKs)) {
        const std::span<const Share> cell = chart.Cell(combo);
        EXPECT_EQ(std::vector<Share>(cell.begin(), cell.end()), c.after) << combo.Text();
    }
    EXPECT_EQ(CellOf(chart, QQ), (std::vector<Share>{0, 0, FullShare})) << "a kind not named changed";
}

// In OthersScaled, Call takes 2000 and leaves 8000 for Raise and Fold, which stood at 7000 to
// 3000: 5600 and 2400. In the rounding case 5000 is split 3333 to 3334, about 2499.6 and 2500.4;
// both round to 2500, so the sum stays 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFrequencyTest,
    ::testing::Values(
        FrequencyCase{"RestToDefaultWhenAloneBefore", {0, 0, 10000}, 0, 7000, {7000, 0, 3000}},
        FrequencyCase{"OthersScaled", {7000, 0, 3000}, 1, 2000, {5600, 2000, 2400}},
        FrequencyCase{"RoundingKeepsTheWhole", {3333, 3333, 3334}, 0, 5000, {5000, 2500, 2500}},
        FrequencyCase{"FullShareTakesAll", {2000, 3000, 5000}, 1, 10000, {0, 10000, 0}},
        FrequencyCase{"ZeroHandsItAllToTheOthers", {5000, 2000, 3000}, 0, 0, {0, 4000, 6000}},
        FrequencyCase{"DefaultBelowWholeWithOthers", {2000, 0, 8000}, 2, 5000, {5000, 0, 5000}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SetFrequency, DefaultAnswerHoldingTheCellWholeCannotGiveWayToNobody)
{
    HandChart chart = ThreeAnswers();
    const HandKind kinds[] = {QQ, AKs};
    // QQ is all Raise, so on its own it could give Fold half. It comes before AKs in the list, so
    // an edit that stopped at AKs would leave QQ changed.
    chart.SetAnswer(QQ, 0);
    const HandChart painted = chart;
    EXPECT_FALSE(SetFrequency(chart, kinds, 2, 5000)) << "AKs is all Fold: no one to take the other half";
    EXPECT_EQ(chart, painted) << "a refused edit changed part of the chart";
}

TEST(SetAnswerRange, TypedRangeWinsAndTheDefaultTakesTheDifference)
{
    HandChart chart = ThreeAnswers();
    ASSERT_TRUE(SetAnswerRange(chart, 1, Range("AKs:0.6, QQ")));
    // AKs now holds Call 6000 and Fold 4000. Raise needs 8000, so Fold gives up its 4000 first and
    // Call drops by the other 4000.
    ASSERT_TRUE(SetAnswerRange(chart, 0, Range("AKs:0.8, AA")));
    // Call gives way in proportion to the Raise just typed; Fold keeps nothing there.
    EXPECT_EQ(CellOf(chart, AKs), (std::vector<Share>{8000, 2000, 0}));
    EXPECT_EQ(CellOf(chart, QQ), (std::vector<Share>{0, 10000, 0}));
    EXPECT_EQ(CellOf(chart, *HandKind::Parse("AA")), (std::vector<Share>{10000, 0, 0}));
    // Typing Raise again without AKs hands AKs's Raise back to the default.
    ASSERT_TRUE(SetAnswerRange(chart, 0, Range("AA")));
    EXPECT_EQ(CellOf(chart, AKs), (std::vector<Share>{0, 2000, 8000}));
    EXPECT_EQ(chart.AnswerRange(0), Range("AA"));
}

TEST(SetAnswerRange, RefusesTheDefaultAnswer)
{
    HandChart chart = ThreeAnswers();
    const HandChart before = chart;
    EXPECT_FALSE(SetAnswerRange(chart, 2, Range("AA")));
    EXPECT_EQ(chart, before);
}

TEST(CountAnswer, CountsByShareOverAllAndOverTheDealt)
{
    HandChart chart = ThreeAnswers();
    ASSERT_TRUE(SetAnswerRange(chart, 0, Range("AA, AKs:0.5")));
    SetDealtRange(chart, Range("AA, KK"));
    const AnswerCount raise = CountAnswer(chart, 0);
    // AA gives 6 combinations and AKs half of its 4, so 8 in all. Only AA is also in the dealt
    // range, which leaves 6.
    EXPECT_DOUBLE_EQ(raise.combos, 8.0);
    EXPECT_DOUBLE_EQ(raise.dealtCombos, 6.0);
    EXPECT_EQ(chart.DealtCount(), 12);
    EXPECT_EQ(DealtRange(chart), Range("AA, KK"));
    EXPECT_DOUBLE_EQ(DealtShare(chart, AKs), 0.0);
    const HandKind kinds[] = {AKs};
    SetDealtKinds(chart, kinds, true);
    EXPECT_DOUBLE_EQ(DealtShare(chart, AKs), 1.0);
}

} // namespace
} // namespace tarvik
