// Grading a chart's mixed cells three ways, and the dealing options of a
// chart drill: skipping the hands always folded, weighting the border kinds,
// an empty dealt range.
#include "support/ScriptedRandom.h"
#include "trainer/ChartGrading.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::ScriptedRandom;

constexpr int Raise = 0;
constexpr int Call = 1;
constexpr int Fold = 2;

void SetKind(HandChart &chart, const char *kind, std::array<Share, 3> shares)
{
    for (Combo combo : CombosOf(*HandKind::Parse(kind)))
        ASSERT_TRUE(chart.SetCell(combo, shares)) << kind;
}

// Raise, Call, Fold (the default); a few cells mixed.
HandChart MixedChart()
{
    HandChart chart("mixed", "Mixed", {{"Raise", "r", {}}, {"Call", "c", {}}, {"Fold", "f", {}}}, Fold);
    for (int id = 0; id < Combo::Count; ++id)
        chart.SetDealt(Combo(id), true);
    SetKind(chart, "AKs", {10000, 0, 0});
    SetKind(chart, "AJo", {7000, 0, 3000});
    SetKind(chart, "KQo", {4000, 4000, 2000});
    SetKind(chart, "76s", {2000, 3000, 5000});
    SetKind(chart, "A5s", {7500, 2500, 0});
    SetKind(chart, "QJs", {4000, 3000, 3000});
    SetKind(chart, "T9s", {5000, 0, 5000});
    SetKind(chart, "98s", {3333, 3333, 3334});
    return chart;
}

struct GradingCase {
    const char *name;
    const char *kind;
    GradingMode mode;
    int anyPlayedPercent;
    int number;
    int given;
    bool right;
    int truth;
};

class Grading : public ::testing::TestWithParam<GradingCase> {};

TEST_P(Grading, GradesTheCellByTheRule)
{
    const GradingCase &c = GetParam();
    const HandChart chart = MixedChart();
    const GradingRule rule{c.mode, Share(c.anyPlayedPercent * 100)};
    const Combo combo = CombosOf(*HandKind::Parse(c.kind)).front();
    const GradedAnswer graded = GradeAnswer(chart, combo, c.given, rule, c.number);
    EXPECT_EQ(graded.right, c.right);
    EXPECT_EQ(graded.truth, c.truth);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Grading,
    ::testing::Values(
        GradingCase{"pure_right", "AKs", GradingMode::MostFrequent, 25, 0, Raise, true, Raise},
        GradingCase{"pure_wrong", "AKs", GradingMode::MostFrequent, 25, 0, Fold, false, Raise},
        GradingCase{"most_frequent_of_a_mix", "AJo", GradingMode::MostFrequent, 25, 0, Raise, true, Raise},
        GradingCase{"lesser_share_is_wrong", "AJo", GradingMode::MostFrequent, 25, 0, Fold, false, Raise},
        GradingCase{"tie_first", "KQo", GradingMode::MostFrequent, 25, 0, Raise, true, Raise},
        GradingCase{"tie_second", "KQo", GradingMode::MostFrequent, 25, 0, Call, true, Call},
        GradingCase{"below_the_tie", "KQo", GradingMode::MostFrequent, 25, 0, Fold, false, Raise},
        GradingCase{"not_an_answer", "AKs", GradingMode::MostFrequent, 25, 0, 7, false, Raise},
        GradingCase{"played_enough", "AJo", GradingMode::AnyPlayed, 25, 0, Fold, true, Fold},
        GradingCase{"played_too_little", "76s", GradingMode::AnyPlayed, 25, 0, Raise, false, Fold},
        GradingCase{"played_just_enough", "A5s", GradingMode::AnyPlayed, 25, 0, Call, true, Call},
        GradingCase{"never_played", "AKs", GradingMode::AnyPlayed, 25, 0, Call, false, Raise},
        // A bar over every share leaves the most frequent answer right.
        GradingCase{"bar_over_every_share", "QJs", GradingMode::AnyPlayed, 50, 0, Raise, true, Raise},
        GradingCase{"bar_over_every_share_other", "QJs", GradingMode::AnyPlayed, 50, 0, Call, false, Raise},
        GradingCase{"bar_at_all_pure", "AKs", GradingMode::AnyPlayed, 100, 0, Raise, true, Raise},
        GradingCase{"number_low_end", "AJo", GradingMode::RandomNumber, 25, 1, Raise, true, Raise},
        GradingCase{"number_top_of_first_band", "AJo", GradingMode::RandomNumber, 25, 70, Raise, true, Raise},
        GradingCase{"number_first_of_second_band", "AJo", GradingMode::RandomNumber, 25, 71, Raise, false, Fold},
        GradingCase{"number_high_end", "AJo", GradingMode::RandomNumber, 25, 100, Fold, true, Fold},
        GradingCase{"number_skips_an_empty_band", "T9s", GradingMode::RandomNumber, 25, 51, Fold, true, Fold},
        GradingCase{"number_in_a_third", "98s", GradingMode::RandomNumber, 25, 34, Call, true, Call},
        GradingCase{"number_below_a_third", "98s", GradingMode::RandomNumber, 25, 33, Call, false, Raise},
        GradingCase{"number_past_two_thirds", "98s", GradingMode::RandomNumber, 25, 67, Fold, true, Fold},
        GradingCase{"number_on_a_pure_cell", "AKs", GradingMode::RandomNumber, 25, 100, Raise, true, Raise}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RandomNumberBands, EachAnswerHoldsAsManyNumbersAsItsShare)
{
    const HandChart chart = MixedChart();
    const std::map<std::string, std::array<int, 3>> expected = {
        {"AJo", {70, 0, 30}}, {"KQo", {40, 40, 20}}, {"76s", {20, 30, 50}}, {"T9s", {50, 0, 50}}, {"98s", {33, 33, 34}}};
    for (const auto &[kind, counts] : expected) {
        std::array<int, 3> seen{};
        int previous = 0;
        for (int number = 1; number <= 100; ++number) {
            const int answer = AnswerOfNumber(chart, CombosOf(*HandKind::Parse(kind)).front(), number);
            ASSERT_GE(answer, previous) << kind << ": the bands lie in the chart's order, number " << number;
            previous = answer;
            ++seen[std::size_t(answer)];
        }
        EXPECT_EQ(seen, counts) << kind;
    }
}

// --- Dealing options ----------------------------------------------------------

TEST(SkipAlwaysFolded, LetsThroughExactlyTheDealtHandsNotFoldedAlways)
{
    HandChart chart = MixedChart();
    // Part of the grid is not dealt at all: skipping must not bring it back.
    for (Combo combo : CombosOf(*HandKind::Parse("AKs")))
        chart.SetDealt(combo, false);
    ScriptedRandom random;
    Trainer trainer(chart, random);
    trainer.SetPairsOnly(false);
    trainer.SetSkipDefaultAnswer(true);
    int passing = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = 0; b < 52; ++b) {
            if (a == b)
                continue;
            const PlayingCard first{CardValue(a / 4 + 1), CardSuit(a % 4)};
            const PlayingCard second{CardValue(b / 4 + 1), CardSuit(b % 4)};
            const Combo combo = Combo::Of(first, second);
            const bool expected = chart.Deals(combo) && chart.ShareOf(combo, Fold) != FullShare;
            ASSERT_EQ(trainer.PassesFilters(first, second), expected) << combo.Text();
            passing += expected ? 1 : 0;
        }
    // The mixed kinds but AKs, which is not dealt: a Fold share of its own
    // (AJo, KQo, 76s, QJs, T9s, 98s) or none (A5s) keeps a hand in.
    EXPECT_EQ(passing, 2 * (12 + 12 + 4 + 4 + 4 + 4 + 4));
    EXPECT_TRUE(trainer.AnyHandCanPass());
}

TEST(SkipAlwaysFolded, AChartThatFoldsEverythingDealsNothingAndKeepsTheHand)
{
    HandChart chart("folds", "Folds", {{"Raise", "r", {}}, {"Fold", "f", {}}}, 1);
    for (int id = 0; id < Combo::Count; ++id)
        chart.SetDealt(Combo(id), true);
    ScriptedRandom random;
    Trainer trainer(chart, random);
    trainer.SetPairsOnly(false);
    trainer.SetSkipDefaultAnswer(true);
    EXPECT_FALSE(trainer.AnyHandCanPass());
    EXPECT_EQ(trainer.DealHand(), DealResult::NoHandCanPass);
    EXPECT_EQ(random.draws, 0) << "no draw is wasted on a deal that cannot keep a hand";
    trainer.SetSkipDefaultAnswer(false);
    random.PushHand({1, Spades}, {13, Spades});
    EXPECT_EQ(trainer.DealHand(), DealResult::Dealt);
}

TEST(EmptyDealtRange, DealsNothingWhateverTheOptions)
{
    HandChart chart = MixedChart();
    for (int id = 0; id < Combo::Count; ++id)
        chart.SetDealt(Combo(id), false);
    ScriptedRandom random;
    Trainer trainer(chart, random);
    trainer.SetPairsOnly(false);
    for (int weight : {1, 3}) {
        trainer.SetBorderWeight(weight);
        EXPECT_FALSE(trainer.AnyHandCanPass());
        EXPECT_EQ(trainer.DealHand(), DealResult::NoHandCanPass);
    }
    EXPECT_EQ(random.draws, 0);
}

// Only AA raises: its cell and the two that touch it in the grid (AKs to
// its right, AKo below) lie on the border; so does a mixed kind far away
// (72o), with its neighbours, whose answer differs from its most frequent.
TEST(BorderWeight, BorderKindsComeThatManyTimesAsOftenEachCombinationAlike)
{
    HandChart chart("border", "Border", {{"Raise", "r", {}}, {"Fold", "f", {}}}, 1);
    for (int id = 0; id < Combo::Count; ++id)
        chart.SetDealt(Combo(id), true);
    chart.SetAnswer(*HandKind::Parse("AA"), 0);
    for (Combo combo : CombosOf(*HandKind::Parse("72o")))
        ASSERT_TRUE(chart.SetCell(combo, std::array<Share, 2>{5000, 5000}));
    const std::vector<std::string> border = {"AA", "AKs", "AKo", "72o", "73o", "62o", "82o"};

    auto random = ScriptedRandom::ThenSeeded(20261216);
    Trainer trainer(chart, random);
    trainer.SetPairsOnly(false);
    trainer.SetBorderWeight(3);
    constexpr int kDeals = 60000;
    std::map<std::string, int> byKind;
    for (int i = 0; i < kDeals; ++i) {
        ASSERT_EQ(trainer.DealHand(), DealResult::Dealt);
        ++byKind[HandKind::Of(trainer.FirstCard(), trainer.SecondCard()).Text()];
    }
    int borderCombos = 0;
    int borderDeals = 0;
    for (const std::string &kind : border) {
        borderCombos += int(CombosOf(*HandKind::Parse(kind)).size());
        borderDeals += byKind[kind];
    }
    const double perBorderCombo = double(borderDeals) / borderCombos;
    const double perOtherCombo = double(kDeals - borderDeals) / (Combo::Count - borderCombos);
    EXPECT_NEAR(perBorderCombo / perOtherCombo, 3.0, 0.3)
        << borderDeals << " border deals over " << borderCombos << " combinations";
    // A kind just off the border is not favoured: KK touches AA only at a
    // corner, and its own neighbours fold as it does.
    const double perKK = byKind["KK"] / 6.0;
    EXPECT_LT(perKK, 2.0 * perOtherCombo) << "KK dealt " << byKind["KK"] << " times";

    trainer.SetBorderWeight(1);
    EXPECT_EQ(trainer.BorderWeight(), 1);
}

} // namespace
} // namespace tarvik
