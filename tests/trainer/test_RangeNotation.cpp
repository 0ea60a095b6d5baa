/*
 * Pins down how range text becomes weighted combinations and how those are written back as text.
 * Tables of readable and faulty texts fix the parser's results, warnings and error places, and the
 * writer's output is compared literally in each dialect. Random ranges and mutated texts then go
 * through both directions and must come back equal. Expected ranges are built hand by hand rather
 * than by ParseRange, so a mistake in reading runs or weights cannot hide in its own expectation.
 * Weights are whole ten-thousandths: a quarter is 2500.
 */
#include "RandomRanges.h"
#include "trainer/RangeNotation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

// A range written out by hand: kinds ("AKs", "TT") and combinations ("AhKh"),
// each with its weight; "all" for every combination.
WeightedRange RangeOf(const std::vector<std::pair<std::string, Share>> &items)
{
    WeightedRange range;
    for (const auto &[name, weight] : items) {
        // The whole range replaces whatever earlier items set and ignores its own weight, so "all"
        // belongs alone in a list. Other names are tried as a kind first and as a combination
        // second. A misspelt name fails the test instead of quietly shrinking the expected range.
        if (name == "all")
            range = WeightedRange::All();
        else if (const auto kind = HandKind::Parse(name))
            range.SetKind(*kind, weight);
        else if (const auto combo = Combo::Parse(name))
            range.SetWeight(*combo, weight);
        else
            ADD_FAILURE() << "the test names no hand: " << name;
    }
    return range;
}

// Takes the names by value so that each string can be moved into its item.
std::vector<std::pair<std::string, Share>> Whole(std::vector<std::string> names)
{
    std::vector<std::pair<std::string, Share>> items;
    for (std::string &name : names)
        items.emplace_back(std::move(name), FullShare);
    return items;
}

// Every problem's kind and column, "letter-case@5", for one comparison.
std::vector<std::string> Described(const std::vector<RangeProblem> &problems)
{
    // The text at fault is appended too, as in "low-rank-first@1 89". Because whole lists are
    // compared, the order and number of the warnings count as well.
    std::vector<std::string> described;
    for (const RangeProblem &p : problems)
        described.push_back(std::string(RangeProblemCode(p.kind)) + "@" + std::to_string(p.column) + " " + p.text);
    return described;
}

// One readable text and all it must give. The warnings default to none, and the test compares them
// in every case, so a case that lists none also asserts that the text draws none.
struct ReadCase {
    const char *text;
    std::vector<std::pair<std::string, Share>> expected;
    // Written as a number, not derived from the expected list, so it is a second check on how
    // kinds expand: a pair has 6 combinations, a suited kind 4, an offsuit kind 12. Hands of
    // weight zero are not counted: "AKs:.5, AQs:1, AJs:1.0000, ATs:0" gives 12, not 16.
    int combos;
    std::vector<std::string> warnings = {};
};

// Holds no state of its own; it only hands the table's cases to the test body.
class RangeReading : public testing::TestWithParam<ReadCase> {};

TEST_P(RangeReading, GivesTheDocumentedCombinationsAndWeights)
{
    const ReadCase &c = GetParam();
    const RangeParse parse = ParseRange(c.text);
    // The message is built only when the assertion fails, which is when there is an error to
    // dereference. Stopping here also protects the dereferences of the range below.
    ASSERT_FALSE(parse.error) << c.text << ": " << RangeProblemCode(parse.error->kind) << " at "
                              << parse.error->column;
    ASSERT_TRUE(parse.range);
    EXPECT_EQ(*parse.range, RangeOf(c.expected)) << c.text;
    EXPECT_EQ(parse.range->ComboCount(), c.combos) << c.text;
    EXPECT_EQ(Described(parse.warnings), c.warnings) << c.text;
}

// What "A2s+" stands for: the ace stays and the lower card rises until just below it, giving
// twelve kinds of 4 combinations, 48 in all.
const std::vector<std::string> kAllSuitedAces = {"AKs", "AQs", "AJs", "ATs", "A9s", "A8s",
                                                 "A7s", "A6s", "A5s", "A4s", "A3s", "A2s"};

// A run whose ends share the high card moves the low one: KTo-K8o is three kinds. Otherwise both
// ranks step down together at an equal gap, so AQo-86o is seven kinds, 84 combinations. Weights
// round at the fifth decimal: 0.33335 gives 3334, and 0.00004 gives zero, which leaves the hand
// out. When hands repeat, the last weight wins: in "QQ+, AKs, KK:0.5" the kings end at 5000. A
// repeat draws a warning only if it changes the weight, so "AKs, AKs, AhKh" draws none.
INSTANTIATE_TEST_SUITE_P(
    Forms, RangeReading,
    testing::Values(
        // Plain: pairs, kinds, runs and combinations.
        ReadCase{"AA, KK, AKs, AQo", Whole({"AA", "KK", "AKs", "AQo"}), 6 + 6 + 4 + 12},
        ReadCase{"TT+", Whole({"TT", "JJ", "QQ", "KK", "AA"}), 30},
        ReadCase{"99-55", Whole({"99", "88", "77", "66", "55"}), 30},
        ReadCase{"A2s+", Whole(kAllSuitedAces), 48},
        ReadCase{"KTo-K8o", Whole({"KTo", "K9o", "K8o"}), 36},
        ReadCase{"AQo-86o", Whole({"AQo", "KJo", "QTo", "J9o", "T8o", "97o", "86o"}), 84},
        ReadCase{"KQs-98s", Whole({"KQs", "QJs", "JTs", "T9s", "98s"}), 20},
        ReadCase{"KQ", Whole({"KQs", "KQo"}), 16},
        ReadCase{"K9+", Whole({"K9s", "KTs", "KJs", "KQs", "K9o", "KTo", "KJo", "KQo"}), 64},
        ReadCase{"KT-K8", Whole({"KTs", "K9s", "K8s", "KTo", "K9o", "K8o"}), 48},
        ReadCase{"AKs+", Whole({"AKs"}), 4},
        ReadCase{"AKs-AKs", Whole({"AKs"}), 4},
        ReadCase{"AhKh", Whole({"AhKh"}), 1},
        ReadCase{"KhAh, 2c7d", Whole({"AhKh", "7d2c"}), 2},
        ReadCase{"8s8h+", Whole({"8s8h", "9s9h", "TsTh", "JsJh", "QsQh", "KsKh", "AsAh"}), 7},
        ReadCase{"AhTh+", Whole({"AhTh", "AhJh", "AhQh", "AhKh"}), 4},
        ReadCase{"22+, A2+, K2+, Q2+, J2+, T2+, 92+, 82+, 72+, 62+, 52+, 42+, 32", Whole({"all"}), 1326},
        ReadCase{"", {}, 0},
        ReadCase{" , ,AA,,\tKK\nQQ  JJ ,", Whole({"AA", "KK", "QQ", "JJ"}), 24},
        // Solver: a weight after a colon, four decimals kept, the fifth rounding.
        ReadCase{"AA,AKs:0.25,AQo-ATo:0.75",
                 {{"AA", FullShare}, {"AKs", 2500}, {"AQo", 7500}, {"AJo", 7500}, {"ATo", 7500}},
                 6 + 4 + 36},
        ReadCase{"AKs:.5, AQs:1, AJs:1.0000, ATs:0", {{"AKs", 5000}, {"AQs", FullShare}, {"AJs", FullShare}}, 12},
        ReadCase{"AKs:0.33333, AQs:0.33335, AJs:0.00004, ATs:0.99995",
                 {{"AKs", 3333}, {"AQs", 3334}, {"ATs", FullShare}},
                 12},
        ReadCase{"AKs : 0.5, 99 - 77 : 0.5", {{"AKs", 5000}, {"99", 5000}, {"88", 5000}, {"77", 5000}}, 22},
        // A number before a colon: a percentage unless a weight follows.
        ReadCase{"75:0.5", {{"75s", 5000}, {"75o", 5000}}, 16},
        ReadCase{"100: AA, AKs, 75: AQs-ATs",
                 {{"AA", FullShare}, {"AKs", FullShare}, {"AQs", 7500}, {"AJs", 7500}, {"ATs", 7500}},
                 6 + 4 + 12},
        ReadCase{"75: 65s, 22: AKs", {{"65s", 7500}, {"AKs", 2200}}, 8},
        ReadCase{"33.333: AKs, 0.01: QQ", {{"AKs", 3333}, {"QQ", 1}}, 10},
        ReadCase{"50: AKs, AQs:1", {{"AKs", 5000}, {"AQs", FullShare}}, 8},
        // Flopzilla: a group weighed in brackets, with or without a percent sign.
        ReadCase{"[25]AKs, AQs[/25], KK", {{"AKs", 2500}, {"AQs", 2500}, {"KK", FullShare}}, 14},
        ReadCase{"[25%]AKs[/25%],[ 12.345 ]QQ[/12.345]", {{"AKs", 2500}, {"QQ", 1235}}, 10},
        ReadCase{"[50]AKs:0.1, AQs[/50]", {{"AKs", 1000}, {"AQs", 5000}}, 8},
        ReadCase{"100: AA, [50]KK[/50], QQ", {{"AA", FullShare}, {"KK", 5000}, {"QQ", FullShare}}, 18},
        // What tools disagree on, read one way and flagged.
        ReadCase{"98s+", Whole({"98s"}), 4, {"connector-plus@1 98s+"}},
        ReadCase{"KQs+, 9h8h+", Whole({"KQs", "9h8h"}), 5, {"connector-plus@1 KQs+", "connector-plus@7 9h8h+"}},
        ReadCase{"T8s+", Whole({"T8s", "T9s"}), 8},
        ReadCase{"89, 67s-45s", Whole({"98s", "98o", "76s", "65s", "54s"}), 28,
                 {"low-rank-first@1 89", "low-rank-first@5 67s", "low-rank-first@9 45s"}},
        ReadCase{"aks, AKO, ahKH", Whole({"AKs", "AKo", "AhKh"}), 16,
                 {"letter-case@1 aks", "letter-case@6 AKO", "letter-case@11 ahKH"}},
        ReadCase{"AKs:0.5, QQ+, AKs, KK:0.5",
                 {{"AKs", FullShare}, {"AA", FullShare}, {"QQ", FullShare}, {"KK", 5000}},
                 22,
                 {"repeated-hand@15 AKs", "repeated-hand@20 KK:0.5"}},
        ReadCase{"AKs, AKs, AhKh", Whole({"AKs"}), 4}));

// One faulty text with the single problem it must report. Columns start at 1 and count characters,
// not bytes.
struct ErrorCase {
    const char *text;
    RangeProblemKind kind;
    int column;
    // The exact piece of the input to be named, which may be a whole run such as "K2-K5" or a lone
    // ":".
    const char *fault;
};

// The plain tests further down use the same suite name without this fixture. They don't collide,
// since the instantiated cases are registered under the prefix "Faults/".
class RangeErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RangeErrors, NameTheColumnAndTheTextAndTakeNothing)
{
    const ErrorCase &c = GetParam();
    const RangeParse parse = ParseRange(c.text);
    // Must stop the test on failure, because the lines below dereference the error.
    ASSERT_TRUE(parse.error) << c.text;
    // Errors and warnings share one enumeration, and IsError tells them apart.
    EXPECT_TRUE(IsError(parse.error->kind));
    // Comparing the codes rather than the enumerators makes a failure print readable names.
    EXPECT_EQ(RangeProblemCode(parse.error->kind), RangeProblemCode(c.kind)) << c.text;
    EXPECT_EQ(parse.error->column, c.column) << c.text;
    EXPECT_EQ(parse.error->text, c.fault) << c.text;
    EXPECT_FALSE(parse.range) << "nothing of a failed text is taken: " << c.text;
}

// The near misses show where one kind ends and the next begins. AKs-J9s is uneven because its gaps
// differ, while 86o-AQo has equal gaps but climbs. 1.00001 is refused although rounding would
// bring it to one, so the limit applies to the number as written. An unclosed group is reported at
// its opening tag, a mismatched one at its closing tag. A two-byte character fills one column, and
// so does a stray byte such as \xff.
INSTANTIATE_TEST_SUITE_P(
    Faults, RangeErrors,
    testing::Values(ErrorCase{"AA, AAo", RangeProblemKind::SuitedPair, 5, "AAo"},
                    ErrorCase{"AAs", RangeProblemKind::SuitedPair, 1, "AAs"},
                    ErrorCase{"AX", RangeProblemKind::NotAHand, 1, "AX"},
                    ErrorCase{"AKx, QQ", RangeProblemKind::NotAHand, 1, "AKx"},
                    ErrorCase{"AA, 50", RangeProblemKind::NotAHand, 5, "50"},
                    ErrorCase{"AsKsQs", RangeProblemKind::NotAHand, 1, "AsKsQs"},
                    ErrorCase{"AsAs", RangeProblemKind::SameCard, 1, "AsAs"},
                    ErrorCase{"KK, K2-K5", RangeProblemKind::ReversedRun, 5, "K2-K5"},
                    ErrorCase{"55-99", RangeProblemKind::ReversedRun, 1, "55-99"},
                    ErrorCase{"86o-AQo", RangeProblemKind::ReversedRun, 1, "86o-AQo"},
                    ErrorCase{"AKs-QJo", RangeProblemKind::MismatchedRun, 1, "AKs-QJo"},
                    ErrorCase{"AA-KQs", RangeProblemKind::MismatchedRun, 1, "AA-KQs"},
                    ErrorCase{"TT+-88", RangeProblemKind::MismatchedRun, 1, "TT+-88"},
                    ErrorCase{"AKs-J9s", RangeProblemKind::UnevenRun, 1, "AKs-J9s"},
                    ErrorCase{"AhKh-AhQh", RangeProblemKind::ComboRun, 1, "AhKh-AhQh"},
                    ErrorCase{"AKs-", RangeProblemKind::Unexpected, 4, "-"},
                    ErrorCase{"QQ, -AKs", RangeProblemKind::Unexpected, 5, "-"},
                    ErrorCase{"AA, ]", RangeProblemKind::Unexpected, 5, "]"},
                    ErrorCase{"AKs:", RangeProblemKind::MissingWeight, 4, ":"},
                    ErrorCase{"AKs:QQ", RangeProblemKind::MissingWeight, 5, "QQ"},
                    ErrorCase{"AKs-AQs: 75", RangeProblemKind::MissingWeight, 10, "75"},
                    ErrorCase{"AKs:0.2.5", RangeProblemKind::BadWeight, 5, "0.2.5"},
                    ErrorCase{"[2x]AKs[/2x]", RangeProblemKind::BadWeight, 1, "[2x]"},
                    ErrorCase{"AKs:1.5", RangeProblemKind::WeightAboveOne, 5, "1.5"},
                    ErrorCase{"AKs:1.00001", RangeProblemKind::WeightAboveOne, 5, "1.00001"},
                    ErrorCase{"AKs:0002", RangeProblemKind::WeightAboveOne, 5, "0002"},
                    ErrorCase{"100: AA, 101: KK", RangeProblemKind::WeightAboveOne, 10, "101"},
                    ErrorCase{"[150]AKs[/150]", RangeProblemKind::WeightAboveOne, 1, "[150]"},
                    ErrorCase{"[25AKs", RangeProblemKind::BadGroupTag, 1, "[25AKs"},
                    ErrorCase{"[]AKs", RangeProblemKind::BadGroupTag, 1, "[]"},
                    ErrorCase{"[25]AKs, [50]QQ[/50][/25]", RangeProblemKind::NestedGroup, 10, "[50]"},
                    ErrorCase{"AKs[/25]", RangeProblemKind::UnopenedGroupEnd, 4, "[/25]"},
                    ErrorCase{"[25]AKs[/50]", RangeProblemKind::GroupEndMismatch, 8, "[/50]"},
                    ErrorCase{"AA, [25]AKs", RangeProblemKind::UnclosedGroup, 5, "[25]"},
                    ErrorCase{"AA; KK", RangeProblemKind::UnknownCharacter, 3, ";"},
                    ErrorCase{"AA, \xc3\xa9KK", RangeProblemKind::UnknownCharacter, 5, "\xc3\xa9"},
                    ErrorCase{"AA \xff", RangeProblemKind::UnknownCharacter, 4, "\xff"}));

TEST(RangeErrors, ATooLongTextIsRefusedAtItsLimitCountedInCharacters)
{
    // Two letters over the limit. With one byte a character, the first one too many is at the
    // limit plus one.
    const std::string letters(MaxRangeTextLength + 2, 'a');
    // Two bytes a character: the limit falls after half as many characters.
    std::string text;
    // Each step adds two bytes but only one column, so the loop fills the limit with half as many
    // characters. With a limit of 4 it would add two characters, and the "A" that follows would be
    // at column 3. This shows that the limit is measured in bytes and the column in characters.
    for (std::size_t i = 0; i < MaxRangeTextLength; i += 2)
        text += "\xc3\xa9";
    text += "AA";
    const RangeParse parse = ParseRange(text);
    ASSERT_TRUE(parse.error);
    EXPECT_EQ(parse.error->kind, RangeProblemKind::TooLong);
    EXPECT_EQ(parse.error->column, int(MaxRangeTextLength / 2) + 1);
    // Only the first character past the limit is named, not both letters.
    EXPECT_EQ(parse.error->text, "A");

    const RangeParse plain = ParseRange(letters);
    ASSERT_TRUE(plain.error);
    EXPECT_EQ(plain.error->column, int(MaxRangeTextLength) + 1);
}

TEST(RangeErrors, ALongWordIsNamedByItsStart)
{
    // The word starts after the four characters "AA, ", hence column 5. The reported text is cut
    // to 80 characters, so a huge word cannot swell the message.
    const RangeParse parse = ParseRange("AA, " + std::string(5000, 'K'));
    ASSERT_TRUE(parse.error);
    EXPECT_EQ(parse.error->kind, RangeProblemKind::NotAHand);
    EXPECT_EQ(parse.error->column, 5);
    EXPECT_EQ(parse.error->text, std::string(80, 'K'));
}

TEST(RangeWriting, PicksTheShortestUsualFormsInEachDialect)
{
    // The input is deliberately out of order, and the writer has to sort it: falling weight first,
    // then pairs before suited kinds, and single combinations last within the full weight. Since
    // 55 has half weight, it stays apart from 88-66 although it is the next pair down.
    const RangeParse parse = ParseRange("7h6h, KTo-K8o, JJ+, KQ, 88-66, A9s+, T9s:0.5, 55:0.5, AKo:0.25");
    ASSERT_TRUE(parse.range);
    const WeightedRange &range = *parse.range;
    EXPECT_EQ(WriteRange(range, RangeDialect::Solver),
              "JJ+,88-66,A9s+,KQ,KTo-K8o,7h6h,55:0.5,T9s:0.5,AKo:0.25");
    // A percentage applies to all the hands after it until the next one, so the full weight needs
    // its own "100:" ahead of the others.
    EXPECT_EQ(WriteRange(range, RangeDialect::Equilab),
              "100: JJ+, 88-66, A9s+, KQ, KTo-K8o, 7h6h, 50: 55, T9s, 25: AKo");
    // Hands of full weight stand without brackets here, and each lower weight gets one pair of
    // tags around all its hands.
    EXPECT_EQ(WriteRange(range, RangeDialect::Flopzilla),
              "JJ+, 88-66, A9s+, KQ, KTo-K8o, 7h6h, [50]55, T9s[/50], [25]AKo[/25]");
    EXPECT_EQ(WriteRange(range, RangeDialect::Plain), std::nullopt) << "plain notation has no weights";

    // Suited and offsuit kinds merge into one form wherever both are present. 32 has no plus
    // because its lower card cannot rise any further.
    EXPECT_EQ(WriteRange(WeightedRange::All(), RangeDialect::Plain),
              "22+, A2+, K2+, Q2+, J2+, T2+, 92+, 82+, 72+, 62+, 52+, 42+, 32");
    // Without a hand of full weight there is no "100:" group.
    EXPECT_EQ(WriteRange(*ParseRange("KQs:0.3333, KJs:0.0001").range, RangeDialect::Equilab),
              "33.33: KQs, 0.01: KJs");
    // An empty range is an empty text in plain notation too, not the nullopt that stands for
    // weights it cannot express.
    for (RangeDialect dialect :
         {RangeDialect::Plain, RangeDialect::Solver, RangeDialect::Equilab, RangeDialect::Flopzilla})
        EXPECT_EQ(WriteRange(WeightedRange(), dialect), "");
}

TEST(RangeWriting, SharesReadAsTheirDecimals)
{
    // Trailing zeros are dropped and so is a bare decimal point: 3330 is "0.333" and "33.3",
    // FullShare is "1" and "100". Zeros inside the number stay, as in 1005, which is "0.1005" and
    // "10.05".
    const struct {
        Share share;
        const char *fraction;
        const char *percent;
    } cases[] = {{FullShare, "1", "100"}, {0, "0", "0"},       {2500, "0.25", "25"},
                 {1, "0.0001", "0.01"},   {3330, "0.333", "33.3"}, {1005, "0.1005", "10.05"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ShareAsFraction(c.share), c.fraction);
        EXPECT_EQ(ShareAsPercent(c.share), c.percent);
    }
}

TEST(RangeWriting, RandomRangesReadBackExactlyInEveryDialect)
{
    test::RandomRanges random(20240611);
    const RangeDialect dialects[] = {RangeDialect::Plain, RangeDialect::Solver, RangeDialect::Equilab,
                                     RangeDialect::Flopzilla};
    for (int i = 0; i < 1000; ++i) {
        for (RangeDialect dialect : dialects) {
            // Plain notation can't carry partial weights, so its ranges are drawn without them;
            // otherwise WriteRange would give nullopt and the next assertion would fail. Each
            // dialect gets a fresh range, 4000 in all.
            const WeightedRange range = random.Next(dialect != RangeDialect::Plain);
            const std::optional<std::string> text = WriteRange(range, dialect);
            ASSERT_TRUE(text) << "range " << i;
            const RangeParse parse = ParseRange(*text);
            ASSERT_FALSE(parse.error) << *text << ": " << RangeProblemCode(parse.error->kind) << " at "
                                      << parse.error->column;
            ASSERT_EQ(*parse.range, range) << "range " << i << " read back differently: " << *text;
            // The writer must therefore avoid forms the parser flags, such as "98s+", a low rank
            // first, or a hand repeated at another weight.
            ASSERT_TRUE(parse.warnings.empty()) << "the writer's own text draws a warning: " << *text;
        }
    }
}

// The column of a problem as a byte offset, if it lies inside the text: a
// lead byte with its continuation bytes is one character, any other byte one.
std::optional<std::size_t> OffsetOfColumn(std::string_view text, int column)
{
    // The index moves by bytes and the column by characters. In "AA, \xc3\xa9KK" column 5 is
    // offset 4, and column 6 is offset 6 because the character between them takes two bytes.
    int at = 1;
    for (std::size_t i = 0; i < text.size(); ++at) {
        if (at == column)
            return i;
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte announces the length. A continuation byte without a lead, or a byte from
        // 0xF8 up, counts as one character.
        std::size_t length = byte >= 0xC0 && byte < 0xE0 ? 2 : byte >= 0xE0 && byte < 0xF0 ? 3
                           : byte >= 0xF0 && byte < 0xF8 ? 4 : 1;
        // A sequence that is cut short or broken falls back to its first byte alone. Setting the
        // length to 1 also ends this loop.
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 1;
        i += length;
    }
    // The column just past the last character counts as outside too, so an empty text has no valid
    // column.
    return std::nullopt;
}

// Returns void because ASSERT needs it. A failed ASSERT leaves only this function, and the calling
// test runs on.
void CheckProblemPlace(std::string_view text, const RangeProblem &problem)
{
    const std::optional<std::size_t> offset = OffsetOfColumn(text, problem.column);
    ASSERT_TRUE(offset) << "column " << problem.column << " outside the text: " << testing::PrintToString(text);
    // An empty text would match at any offset and make the next comparison meaningless.
    EXPECT_FALSE(problem.text.empty());
    // substr stops at the end of the text, so a problem that claims more than is there compares
    // unequal.
    EXPECT_EQ(text.substr(*offset, problem.text.size()), problem.text)
        << "the text at fault is not where the column says: " << testing::PrintToString(text);
}

// Random and mutated texts: the parser never crashes or hangs (the sanitizers
// and the test's time limit watch), every problem lies inside the text, and
// whatever it accepts writes and reads back to the same range.
TEST(RangeFuzz, AnyTextGivesARangeOrAnErrorInsideIt)
{
    // Readable texts from the different notations, so that mutations start close to valid input
    // and get past the parser's first checks.
    const std::vector<std::string> seeds = {
        "AA,AKs:0.25,AQo-ATo:0.75", "100: AA, AKs, 75: AQs-ATo", "[25]AKs, AQs[/25], KK",
        "TT+, 99-55, A2s+, KTo-K8o", "AQo-86o, 8s8h+, AhKh, KQ", "[25%]98s+[/25%], 89, aks",
        "75:0.5, 22: AKs, 33.333: QQ", "AhTh+, 9h8h+, K9+, KT-K8"};
    // Each piece begins with a comma, so appending one to a readable text often leaves it readable
    // while mixing notations and repeating hands.
    const std::vector<std::string> pieces = {", AKs", ",KQ:0.5", ", 75: 65s", ", [25]T9s[/25]", ", 22+", ", J8o-64o",
                                             ", 7h6h+", ", QQ:1", ", 50: AA", ", A5s-A2s", ", aKs"};
    // The characters the notation uses, with some it refuses, such as the semicolon.
    const std::string alphabet = "AKQJT98765432akqjtshdcoSHDCO+-:,[]/%.0123456789 \n\txX@;";
    // The fixed seed makes a failure repeatable with the same standard library; another library's
    // distribution may draw different texts.
    std::mt19937 random(977);
    // Gives 0 to n - 1. n must not be zero, because n - 1 would wrap round to the largest value.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const auto randomChar = [&]() -> std::string {
        // About one character in forty comes from outside the alphabet: half of these are a valid
        // two-byte character, the other half any single byte, including zero and broken UTF-8.
        if (pick(40) == 0)
            return pick(2) ? "\xc3\xa9" : std::string(1, char(pick(256)));
        return std::string(1, alphabet[pick(alphabet.size())]);
    };
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Every fourth text is built from nothing, with 0 to 29 characters; the rest are seeds
        // with one to four mutations.
        if (i % 4 == 0) {
            for (std::size_t n = pick(30); n > 0; --n)
                text += randomChar();
        } else {
            text = seeds[pick(seeds.size())];
            for (std::size_t n = 1 + pick(4); n > 0; --n) {
                // Earlier mutations may have emptied the text. Position 0 still works for
                // inserting and resizing, while erasing and overwriting check for it themselves.
                const std::size_t at = text.empty() ? 0 : pick(text.size());
                switch (pick(6)) {
                case 0: text.insert(at, randomChar()); break;
                case 5: text += pieces[pick(pieces.size())]; break;
                case 1: if (!text.empty()) text.erase(at, 1); break;
                // Copies the tail from a random position into the text. The extra one in the range
                // lets the tail be empty and keeps the argument of pick above zero.
                case 2: text.insert(at, text.substr(pick(text.size() + 1))); break;
                // Takes only the first byte, so a two-byte character leaves a lone lead byte
                // behind.
                case 3: if (!text.empty()) text[at] = randomChar()[0]; break;
                // Cuts the text off, which leaves groups open and weights unfinished.
                default: text.resize(at); break;
                }
            }
        }
        const RangeParse parse = ParseRange(text);
        // Exactly one of the two must be set: a range beside an error fails, and so does neither.
        ASSERT_EQ(bool(parse.range), !parse.error) << testing::PrintToString(text);
        // Warnings are checked for refused texts too, since some may have been gathered before the
        // error.
        for (const RangeProblem &warning : parse.warnings) {
            EXPECT_FALSE(IsError(warning.kind));
            CheckProblemPlace(text, warning);
        }
        if (parse.error) {
            EXPECT_TRUE(IsError(parse.error->kind));
            CheckProblemPlace(text, *parse.error);
            continue;
        }
        ++accepted;
        // The solver form can express weights to four decimals, the full precision of a share, so
        // nothing may be lost on the way back.
        const RangeParse again = ParseRange(*WriteRange(*parse.range, RangeDialect::Solver));
        ASSERT_TRUE(again.range) << testing::PrintToString(text);
        ASSERT_EQ(*again.range, *parse.range) << testing::PrintToString(text);
        // EXPECT failures, and those inside CheckProblemPlace, don't end the test by themselves.
        // Leaving the loop here keeps one defect from being reported for thousands of texts.
        if (testing::Test::HasFailure())
            break;
    }
    // Without this floor, a parser that refused everything would skip the round trip and still
    // pass.
    EXPECT_GT(accepted, 1000) << "the mutations should leave many texts readable";
}

} // namespace
} // namespace tarvik
