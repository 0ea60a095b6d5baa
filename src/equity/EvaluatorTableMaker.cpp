// tarvik_evaluator_table_maker OUTPUT.cpp: writes the evaluator's tables
// (EvaluatorTables.h) as a source file. Run by the build.
// tarvik_evaluator_table_maker --search-keys: searches the rank keys again
// and prints them (slow: many minutes).
//
// The tables are derived from the rules alone: each five-card hand is judged
// plainly (category, then the ranks that break ties), the judgements of each
// category are sorted to give the hand's place, and a hand of six or seven
// cards takes the best value of the hands one card smaller.
#include "equity/EvaluatorTables.h"
#include "equity/HandValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using tarvik::HandCategory;
using tarvik::HandValue;

constexpr int RankCount = 13; // here 0 is the Two, 12 the Ace
constexpr int MaxCards = 7;
constexpr int MaxOfARank = 4;

// Each rank's key: the sum over any multiset of up to seven ranks, four of a
// rank at most, is distinct. Found by --search-keys: from the Two to the
// King each key is the smallest above the one before that keeps the sums
// distinct; the Ace's is one more than the largest sum of seven cards
// without an Ace, which keeps them distinct with no search (a greedy search
// for it runs far longer and would save only rows of the displacement).
constexpr std::array<std::uint32_t, RankCount> RankKeys = {
    1, 5, 24, 112, 521, 2247, 9244, 30823, 103066, 250154, 667453, 1526359, 8107796,
};

using Counts = std::array<int, RankCount>;

// A five-card hand as the rules compare it: the category, then the ranks
// that break ties, most significant first.
struct Judgement {
    HandCategory category;
    std::vector<int> ranks;

    friend auto operator<=>(const Judgement &, const Judgement &) = default;
};

// The top rank of the straight in five distinct ranks, or -1.
int StraightTop(const Counts &counts)
{
    for (int top = RankCount - 1; top >= 4; --top) {
        bool all = true;
        for (int r = top - 4; r <= top; ++r)
            all = all && counts[std::size_t(r)] == 1;
        if (all)
            return top;
    }
    // The wheel, A-2-3-4-5: the Ace plays low and the Five is the top.
    if (counts[12] == 1 && counts[0] == 1 && counts[1] == 1 && counts[2] == 1 && counts[3] == 1)
        return 3;
    return -1;
}

Judgement Judge(const Counts &counts, bool suited)
{
    // The ranks ordered by how many of them, then by rank, highest first.
    std::vector<std::pair<int, int>> groups;
    for (int r = RankCount - 1; r >= 0; --r)
        if (counts[std::size_t(r)] > 0)
            groups.emplace_back(counts[std::size_t(r)], r);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<int> ranks;
    for (const auto &group : groups)
        ranks.push_back(group.second);

    if (groups.size() == 5) {
        const int top = StraightTop(counts);
        if (top >= 0)
            return {suited ? HandCategory::StraightFlush : HandCategory::Straight, {top}};
        return {suited ? HandCategory::Flush : HandCategory::HighCard, ranks};
    }
    if (groups[0].first == 4)
        return {HandCategory::FourOfAKind, ranks};
    if (groups[0].first == 3)
        return {groups[1].first == 2 ? HandCategory::FullHouse : HandCategory::ThreeOfAKind, ranks};
    if (groups[1].first == 2)
        return {HandCategory::TwoPair, ranks};
    return {HandCategory::OnePair, ranks};
}

// Every multiset of ranks of `size` cards, four of a rank at most.
void ForEachMultiset(int size, const auto &visit)
{
    Counts counts{};
    auto place = [&](auto &self, int rank, int left) -> void {
        if (rank == RankCount) {
            if (left == 0)
                visit(counts);
            return;
        }
        for (int n = 0; n <= std::min(left, MaxOfARank); ++n) {
            counts[std::size_t(rank)] = n;
            self(self, rank + 1, left - n);
        }
        counts[std::size_t(rank)] = 0;
    };
    place(place, 0, size);
}

std::uint32_t KeySum(const Counts &counts)
{
    std::uint32_t sum = 0;
    for (int r = 0; r < RankCount; ++r)
        sum += std::uint32_t(counts[std::size_t(r)]) * RankKeys[std::size_t(r)];
    return sum;
}

Counts CountsOfMask(unsigned mask)
{
    Counts counts{};
    for (int r = 0; r < RankCount; ++r)
        counts[std::size_t(r)] = int((mask >> r) & 1);
    return counts;
}

// Each judgement of five cards with its value: its category and its place
// among the category's judgements.
std::map<Judgement, HandValue> ValuesOfJudgements()
{
    std::set<Judgement> judgements;
    ForEachMultiset(5, [&](const Counts &counts) {
        judgements.insert(Judge(counts, false));
        if (*std::max_element(counts.begin(), counts.end()) == 1)
            judgements.insert(Judge(counts, true));
    });
    std::map<Judgement, HandValue> values;
    std::array<int, tarvik::HandCategoryCount> places{};
    for (const Judgement &judgement : judgements) // in order: the weakest first
        values[judgement] = tarvik::MakeHandValue(judgement.category, places[std::size_t(judgement.category)]++);
    return values;
}

struct Tables {
    std::vector<std::uint32_t> rowOffsets;
    std::vector<HandValue> rankValues;
    std::vector<std::uint16_t> boardRankIds;
    std::vector<HandValue> flushValues;
};

bool KeysKeepSumsDistinct()
{
    std::set<std::uint32_t> sums;
    std::size_t multisets = 0;
    for (int size = 0; size <= MaxCards; ++size)
        ForEachMultiset(size, [&](const Counts &counts) {
            sums.insert(KeySum(counts));
            ++multisets;
        });
    return sums.size() == multisets;
}

Tables MakeTables()
{
    const std::map<Judgement, HandValue> judged = ValuesOfJudgements();

    // Multisets of five to seven ranks by their key sum: five cards judged,
    // more the best of one card fewer.
    std::unordered_map<std::uint32_t, HandValue> bySum;
    std::vector<std::uint32_t> boardSums;
    ForEachMultiset(5, [&](const Counts &counts) {
        bySum[KeySum(counts)] = judged.at(Judge(counts, false));
        boardSums.push_back(KeySum(counts));
    });
    for (int size = 6; size <= MaxCards; ++size)
        ForEachMultiset(size, [&](const Counts &counts) {
            const std::uint32_t sum = KeySum(counts);
            HandValue best = 0;
            for (int r = 0; r < RankCount; ++r)
                if (counts[std::size_t(r)] > 0)
                    best = std::max(best, bySum.at(sum - RankKeys[std::size_t(r)]));
            bySum[sum] = best;
        });

    // The displacement table: rows with the most sums placed first, each at
    // the lowest offset where none of its columns is taken.
    std::uint32_t maxSum = 0;
    for (const auto &[sum, value] : bySum)
        maxSum = std::max(maxSum, sum);
    const std::size_t rowCount = (maxSum >> tarvik::evaluator::RankColumnBits) + 1;
    std::vector<std::vector<std::uint32_t>> rows(rowCount);
    for (const auto &[sum, value] : bySum)
        rows[sum >> tarvik::evaluator::RankColumnBits].push_back(sum & tarvik::evaluator::RankColumnMask);
    std::vector<std::size_t> order(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].size() > rows[b].size(); });
    Tables tables;
    tables.rowOffsets.assign(rowCount, 0);
    std::vector<bool> taken;
    std::size_t end = 0;
    for (std::size_t row : order) {
        if (rows[row].empty())
            continue;
        for (std::uint32_t offset = 0;; ++offset) {
            if (taken.size() < offset + tarvik::evaluator::RankColumnMask + 1)
                taken.resize(2 * (offset + tarvik::evaluator::RankColumnMask + 1), false);
            const bool fits = std::none_of(rows[row].begin(), rows[row].end(),
                                           [&](std::uint32_t column) { return taken[offset + column]; });
            if (!fits)
                continue;
            tables.rowOffsets[row] = offset;
            for (std::uint32_t column : rows[row]) {
                taken[offset + column] = true;
                end = std::max<std::size_t>(end, offset + column + 1);
            }
            break;
        }
    }
    // A rank sum of a hand of five to seven cards never reads past the
    // table: the last row's columns all fit.
    end = std::max<std::size_t>(end, tables.rowOffsets.back() + tarvik::evaluator::RankColumnMask + 1);
    tables.rankValues.assign(end, 0);
    tables.boardRankIds.assign(end, tarvik::evaluator::NoBoardRanks);
    for (const auto &[sum, value] : bySum)
        tables.rankValues[tarvik::evaluator::RankSlotIn(tables.rowOffsets.data(), sum)] = value;
    for (std::size_t id = 0; id < boardSums.size(); ++id)
        tables.boardRankIds[tarvik::evaluator::RankSlotIn(tables.rowOffsets.data(), boardSums[id])] =
            std::uint16_t(id);

    // A suit's ranks: five judged as a flush, more the best of one fewer.
    tables.flushValues.assign(8192, 0);
    for (int size = 5; size <= RankCount; ++size)
        for (unsigned mask = 0; mask < 8192; ++mask) {
            if (std::popcount(mask) != size)
                continue;
            if (size == 5) {
                tables.flushValues[mask] = judged.at(Judge(CountsOfMask(mask), true));
                continue;
            }
            HandValue best = 0;
            for (unsigned rest = mask; rest != 0; rest &= rest - 1)
                best = std::max(best, tables.flushValues[mask & ~(rest & -rest)]);
            tables.flushValues[mask] = best;
        }
    return tables;
}

template <typename T>
void WriteArray(std::ofstream &out, const char *type, const char *name, const std::vector<T> &values)
{
    out << "const " << type << ' ' << name << '[' << values.size() << "] = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << std::uint64_t(values[i]) << "u,";
    out << "\n};\n\n";
}

int WriteTables(const char *path)
{
    if (!KeysKeepSumsDistinct()) {
        std::fprintf(stderr, "tarvik_evaluator_table_maker: two multisets of ranks share a key sum\n");
        return 1;
    }
    const Tables tables = MakeTables();
    if (tables.boardRankIds.empty()
        || std::count_if(tables.boardRankIds.begin(), tables.boardRankIds.end(),
                         [](std::uint16_t id) { return id != tarvik::evaluator::NoBoardRanks; })
               != tarvik::evaluator::BoardRankCount) {
        std::fprintf(stderr, "tarvik_evaluator_table_maker: not %d multisets of five ranks\n",
                     tarvik::evaluator::BoardRankCount);
        return 1;
    }

    // The cards in CardIndex's order: 4 * (Ace 0 ... Two 12) + suit.
    std::vector<std::uint64_t> cardKeys, cardSuitRanks;
    for (int card = 0; card < 52; ++card) {
        const int rank = 12 - card / 4;
        const int suit = card % 4;
        cardKeys.push_back(RankKeys[std::size_t(rank)]
                           + (std::uint64_t(1) << (tarvik::evaluator::SuitCountShift + 4 * suit)));
        cardSuitRanks.push_back(std::uint64_t(1) << (16 * suit + rank));
    }

    std::ofstream out(path);
    out << "// Written by tarvik_evaluator_table_maker (src/equity/EvaluatorTableMaker.cpp)\n"
           "// at build time.\n"
           "#include \"equity/EvaluatorTables.h\"\n\n"
           "namespace tarvik::evaluator {\n\n";
    WriteArray(out, "std::uint64_t", "CardKeys", cardKeys);
    WriteArray(out, "std::uint64_t", "CardSuitRanks", cardSuitRanks);
    WriteArray(out, "std::uint32_t", "RankRowOffsets", tables.rowOffsets);
    WriteArray(out, "HandValue", "RankValues", tables.rankValues);
    WriteArray(out, "HandValue", "FlushValues", tables.flushValues);
    WriteArray(out, "std::uint16_t", "BoardRankIds", tables.boardRankIds);
    out << "} // namespace tarvik::evaluator\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarvik_evaluator_table_maker: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The greedy search behind RankKeys: every multiset of up to seven ranks
// over the ranks keyed so far, by sum; a candidate key fails when some
// multiset with it added lands on a sum already taken.
void SearchKeys()
{
    std::vector<std::pair<int, std::uint32_t>> multisets{{0, 0}}; // cards, sum
    std::vector<std::uint32_t> stamp;
    std::uint32_t round = 0;
    std::uint32_t key = 0;
    for (int rank = 0; rank < RankCount; ++rank) {
        if (rank == RankCount - 1) {
            std::uint32_t largest = 0;
            for (const auto &[cards, sum] : multisets)
                largest = std::max(largest, sum);
            std::printf("%u\n", largest + 1);
            return;
        }
        for (++key;; ++key) {
            ++round;
            const std::uint64_t bound = std::uint64_t(multisets.back().second) + MaxCards * std::uint64_t(key) + 1;
            if (stamp.size() < bound)
                stamp.resize(bound, 0);
            bool distinct = true;
            for (const auto &[cards, sum] : multisets) {
                for (int n = 0; n <= MaxOfARank && cards + n <= MaxCards && distinct; ++n) {
                    std::uint32_t &mark = stamp[sum + std::uint32_t(n) * key];
                    distinct = mark != round;
                    mark = round;
                }
                if (!distinct)
                    break;
            }
            if (distinct)
                break;
        }
        std::vector<std::pair<int, std::uint32_t>> longer;
        for (const auto &[cards, sum] : multisets)
            for (int n = 0; n <= MaxOfARank && cards + n <= MaxCards; ++n)
                longer.emplace_back(cards + n, sum + std::uint32_t(n) * key);
        std::sort(longer.begin(), longer.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        multisets = std::move(longer);
        std::printf("%u, ", key);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--search-keys") == 0) {
        SearchKeys();
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik_evaluator_table_maker OUTPUT.cpp | --search-keys\n");
        return 2;
    }
    return WriteTables(argv[1]);
}
