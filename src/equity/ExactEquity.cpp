#include "equity/ExactEquity.h"

#include "equity/PokerHand.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace tarvik {

namespace {

// Here ranks run from 0, the Two, to 12, the Ace, as in the evaluator.
constexpr int RankOf(int card) { return 12 - card / 4; }
constexpr int SuitOf(int card) { return card % 4; }
constexpr std::uint64_t BitOf(int card) { return std::uint64_t(1) << card; }
// A pair of ranks, the higher first: 13 * high + low.
constexpr int RankPairOf(int a, int b)
{
    return RankOf(a) >= RankOf(b) ? 13 * RankOf(a) + RankOf(b) : 13 * RankOf(b) + RankOf(a);
}
constexpr int RankPairCount = 169;

std::uint32_t RankKey(int rank)
{
    return std::uint32_t(evaluator::CardKeys[4 * (12 - rank)]);
}

struct Outcome {
    std::int64_t win = 0;
    std::int64_t tie = 0;
    std::int64_t total = 0;
};

// Against a weighted range, board by board. A combination that does not
// complete a flush makes what its ranks make, so the range is
// taken by pairs of ranks: for a board's ranks, one table read a pair of
// ranks says how all its combinations fare against hero, and the outcome
// depends on the board's ranks alone, kept once for each (BoardRanks). The
// combinations a board's cards block come off by inclusion and exclusion:
// those holding each board card, back those holding two. The few
// combinations that complete a flush are then put right one by one.
class RangeShowdown {
public:
    RangeShowdown(Combo hero, const WeightedRange &range)
    {
        m_heroCards = {hero.HighIndex(), hero.LowIndex()};
        m_hero = PokerHand().With(m_heroCards[0]).With(m_heroCards[1]);
        const std::uint64_t heroMask = BitOf(m_heroCards[0]) | BitOf(m_heroCards[1]);
        for (int card = 0; card < 52; ++card)
            if ((heroMask & BitOf(card)) == 0)
                m_deck.push_back(card);
        for (int pair = 0; pair < RankPairCount; ++pair)
            m_pairKeys[std::size_t(pair)] = RankKey(pair / 13) + RankKey(pair % 13);
        for (int a = 0; a < 52; ++a)
            for (int b = 0; b < 52; ++b)
                m_rankPairOfCards[std::size_t(a)][std::size_t(b)] = std::uint8_t(RankPairOf(a, b));

        for (int id = 0; id < Combo::Count; ++id) {
            const Combo combo(id);
            const Share weight = range.Weight(combo);
            const std::uint64_t mask = BitOf(combo.HighIndex()) | BitOf(combo.LowIndex());
            if (weight == 0 || (mask & heroMask) != 0)
                continue;
            AddCombination(combo.HighIndex(), combo.LowIndex(), weight);
        }
        for (int pair = 0; pair < RankPairCount; ++pair)
            if (m_pairWeights[std::size_t(pair)] > 0)
                m_activePairs.push_back(pair);
    }

    bool IsEmpty() const { return m_totalWeight == 0; }

    ShowdownTally Count(int threads)
    {
        std::atomic<int> next{0};
        std::vector<Outcome> outcomes(std::size_t(std::max(threads, 1)));
        auto work = [&](Outcome &outcome) {
            std::vector<BoardRanks> cache(evaluator::BoardRankCount);
            const int deckSize = int(m_deck.size());
            for (int i1 = next++; i1 < deckSize - 4; i1 = next++) {
                std::array<int, 5> board{};
                board[0] = m_deck[std::size_t(i1)];
                const PokerHand b1 = PokerHand().With(board[0]);
                for (int i2 = i1 + 1; i2 < deckSize - 3; ++i2) {
                    board[1] = m_deck[std::size_t(i2)];
                    const PokerHand b2 = b1.With(board[1]);
                    for (int i3 = i2 + 1; i3 < deckSize - 2; ++i3) {
                        board[2] = m_deck[std::size_t(i3)];
                        const PokerHand b3 = b2.With(board[2]);
                        for (int i4 = i3 + 1; i4 < deckSize - 1; ++i4) {
                            board[3] = m_deck[std::size_t(i4)];
                            const PokerHand b4 = b3.With(board[3]);
                            // The deck runs rank by rank: the fifth cards of
                            // one rank share the board's ranks, and so what
                            // the first four cards take off.
                            int rank = -1;
                            const BoardRanks *ranks = nullptr;
                            Outcome firstFour;
                            for (int i5 = i4 + 1; i5 < deckSize; ++i5) {
                                board[4] = m_deck[std::size_t(i5)];
                                const PokerHand full = b4.With(board[4]);
                                if (RankOf(board[4]) != rank) {
                                    rank = RankOf(board[4]);
                                    BoardRanks &entry = cache[evaluator::BoardRankIds[full.RankSlot()]];
                                    if (!entry.ready)
                                        Prepare(entry, full, board);
                                    ranks = &entry;
                                    firstFour = FirstFour(entry, board);
                                }
                                Visit(full, board, *ranks, firstFour, outcome);
                            }
                        }
                    }
                }
            }
        };
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < outcomes.size(); ++t)
            helpers.emplace_back(work, std::ref(outcomes[t]));
        work(outcomes[0]);
        for (std::thread &helper : helpers)
            helper.join();

        Outcome sum;
        for (const Outcome &outcome : outcomes) {
            sum.win += outcome.win;
            sum.tie += outcome.tie;
            sum.total += outcome.total;
        }
        return {std::uint64_t(sum.win), std::uint64_t(sum.tie), std::uint64_t(sum.total - sum.win - sum.tie)};
    }

private:
    // What is known of every board with the same five ranks: the value of
    // each pair of ranks with them, and, for hero without a flush, how the
    // range fares (whole, and the combinations holding each card).
    struct BoardRanks {
        bool ready = false;
        HandValue heroValue = 0;
        std::int64_t win = 0;
        std::int64_t tie = 0;
        std::array<HandValue, RankPairCount> pairValues{};
        std::array<std::uint32_t, 52> cardWin{};
        std::array<std::uint32_t, 52> cardTie{};
    };

    // A combination as the boards with three or more of one suit see it:
    // the ranks it holds in that suit.
    struct SuitedCombination {
        std::uint64_t mask;
        std::uint32_t weight;
        std::uint16_t suitRanks;
        std::uint8_t rankPair;
    };

    void AddCombination(int a, int b, std::uint32_t weight)
    {
        for (int suit = 0; suit < 4; ++suit) {
            unsigned suitRanks = 0;
            if (SuitOf(a) == suit)
                suitRanks |= 1u << RankOf(a);
            if (SuitOf(b) == suit)
                suitRanks |= 1u << RankOf(b);
            const SuitedCombination combination{BitOf(a) | BitOf(b), weight, std::uint16_t(suitRanks),
                                                std::uint8_t(RankPairOf(a, b))};
            // With 3, 4 or 5 of the suit on the board, a flush takes 2, 1
            // or none of it in the hand.
            const int held = std::popcount(suitRanks);
            for (int onBoard = 3; onBoard <= 5; ++onBoard)
                if (held >= 5 - onBoard)
                    m_flushCandidates[std::size_t(suit)][std::size_t(onBoard - 3)].push_back(combination);
        }
        m_totalWeight += weight;
        m_pairWeights[std::size_t(RankPairOf(a, b))] += weight;
        m_weightOfPair[std::size_t(a)][std::size_t(b)] = weight;
        m_weightOfPair[std::size_t(b)][std::size_t(a)] = weight;
        m_cardWeights[std::size_t(a)] += weight;
        m_cardWeights[std::size_t(b)] += weight;
        m_cardRankWeights[std::size_t(a)][std::size_t(RankOf(b))] += weight;
        m_cardRankWeights[std::size_t(b)][std::size_t(RankOf(a))] += weight;
    }

    void Prepare(BoardRanks &ranks, PokerHand board, const std::array<int, 5> &cards) const
    {
        std::array<int, 13> counts{};
        for (int card : cards)
            ++counts[std::size_t(RankOf(card))];
        std::uint32_t sum = 0;
        for (int card : cards)
            sum += std::uint32_t(evaluator::CardKeys[card]);
        for (int pair : m_activePairs) {
            const int high = pair / 13;
            const int low = pair % 13;
            // A pair of ranks that would make five of a rank has no card
            // left beside this board: its combinations are all blocked, and
            // any value counts them out again alike.
            const bool possible = high == low ? counts[std::size_t(high)] <= 2
                                              : counts[std::size_t(high)] <= 3 && counts[std::size_t(low)] <= 3;
            ranks.pairValues[std::size_t(pair)] =
                possible ? evaluator::RankValues[evaluator::RankSlot(sum + m_pairKeys[std::size_t(pair)])] : 0;
        }
        ranks.heroValue = board.With(m_hero).RanksValue();
        Tally(ranks, ranks.heroValue, ranks.win, ranks.tie);
        for (int rank = 0; rank < 13; ++rank)
            if (counts[std::size_t(rank)] > 0)
                for (int suit = 0; suit < 4; ++suit) {
                    const int card = 4 * (12 - rank) + suit;
                    CardTally(ranks, ranks.heroValue, card, ranks.cardWin[std::size_t(card)],
                              ranks.cardTie[std::size_t(card)]);
                }
        ranks.ready = true;
    }

    // How the whole range fares by ranks alone against a hero value.
    void Tally(const BoardRanks &ranks, HandValue hero, std::int64_t &win, std::int64_t &tie) const
    {
        win = 0;
        tie = 0;
        for (int pair : m_activePairs) {
            const HandValue value = ranks.pairValues[std::size_t(pair)];
            win += hero > value ? m_pairWeights[std::size_t(pair)] : 0;
            tie += hero == value ? m_pairWeights[std::size_t(pair)] : 0;
        }
    }

    // The same for the combinations holding one card.
    template <typename Number>
    void CardTally(const BoardRanks &ranks, HandValue hero, int card, Number &win, Number &tie) const
    {
        win = 0;
        tie = 0;
        const int rank = RankOf(card);
        for (int other = 0; other < 13; ++other) {
            const std::uint32_t weight = m_cardRankWeights[std::size_t(card)][std::size_t(other)];
            if (weight == 0)
                continue;
            const int pair = rank >= other ? 13 * rank + other : 13 * other + rank;
            const HandValue value = ranks.pairValues[std::size_t(pair)];
            win += hero > value ? weight : 0;
            tie += hero == value ? weight : 0;
        }
    }

    // The range against hero by ranks alone, with the combinations that hold
    // any of the board's first four cards taken off: for hero without a
    // flush, alike for every fifth card of one rank.
    Outcome FirstFour(const BoardRanks &ranks, const std::array<int, 5> &cards) const
    {
        const HandValue hero = ranks.heroValue;
        Outcome outcome{ranks.win, ranks.tie, std::int64_t(m_totalWeight)};
        for (std::size_t i = 0; i < 4; ++i) {
            const int card = cards[i];
            outcome.win -= ranks.cardWin[std::size_t(card)];
            outcome.tie -= ranks.cardTie[std::size_t(card)];
            outcome.total -= m_cardWeights[std::size_t(card)];
            for (std::size_t j = i + 1; j < 4; ++j)
                AddBackPair(ranks, hero, card, cards[j], outcome);
        }
        return outcome;
    }

    // A combination of two board cards was taken off for each: one comes back.
    void AddBackPair(const BoardRanks &ranks, HandValue hero, int a, int b, Outcome &outcome) const
    {
        const std::uint32_t weight = m_weightOfPair[std::size_t(a)][std::size_t(b)];
        if (weight == 0)
            return;
        const HandValue value = ranks.pairValues[m_rankPairOfCards[std::size_t(a)][std::size_t(b)]];
        outcome.total += weight;
        outcome.win += hero > value ? weight : 0;
        outcome.tie += hero == value ? weight : 0;
    }

    void Visit(PokerHand board, const std::array<int, 5> &cards, const BoardRanks &ranks,
               const Outcome &firstFour, Outcome &outcome) const
    {
        const int fifth = cards[4];
        const PokerHand heroHand = board.With(m_hero);
        Outcome here;
        HandValue hero = ranks.heroValue;
        if (!heroHand.HasFlush()) {
            here = firstFour;
            here.win -= ranks.cardWin[std::size_t(fifth)];
            here.tie -= ranks.cardTie[std::size_t(fifth)];
            here.total -= m_cardWeights[std::size_t(fifth)];
            for (std::size_t i = 0; i < 4; ++i)
                AddBackPair(ranks, hero, fifth, cards[i], here);
        } else {
            // Hero's flush: the whole range against it, the board's cards
            // taken off anew.
            hero = heroHand.Value();
            Tally(ranks, hero, here.win, here.tie);
            here.total = std::int64_t(m_totalWeight);
            for (std::size_t i = 0; i < 5; ++i) {
                std::int64_t cardWin = 0;
                std::int64_t cardTie = 0;
                CardTally(ranks, hero, cards[i], cardWin, cardTie);
                here.win -= cardWin;
                here.tie -= cardTie;
                here.total -= m_cardWeights[std::size_t(cards[i])];
                for (std::size_t j = i + 1; j < 5; ++j)
                    AddBackPair(ranks, hero, cards[i], cards[j], here);
            }
        }

        // Three of a suit on the board: the combinations that make a flush
        // with them, valued by their suit instead of their ranks.
        const int suit = FlushDrawSuit(board);
        if (suit >= 0) {
            std::uint64_t boardMask = 0;
            for (int card : cards)
                boardMask |= BitOf(card);
            const unsigned boardSuitRanks = board.SuitRanks(suit);
            for (const SuitedCombination &combination :
                 m_flushCandidates[std::size_t(suit)][std::size_t(board.SuitCount(suit) - 3)]) {
                if ((combination.mask & boardMask) != 0)
                    continue;
                const HandValue flush = evaluator::FlushValues[boardSuitRanks | combination.suitRanks];
                const HandValue byRanks = ranks.pairValues[combination.rankPair];
                const std::int64_t weight = combination.weight;
                here.win += weight * ((hero > flush) - (hero > byRanks));
                here.tie += weight * ((hero == flush) - (hero == byRanks));
            }
        }
        outcome.win += here.win;
        outcome.tie += here.tie;
        outcome.total += here.total;
    }

    // The suit of three or more of the board's five cards, or -1.
    static int FlushDrawSuit(PokerHand board)
    {
        for (int suit = 0; suit < 4; ++suit)
            if (board.SuitCount(suit) >= 3)
                return suit;
        return -1;
    }

    std::array<int, 2> m_heroCards{};
    PokerHand m_hero;
    std::vector<int> m_deck;
    // By suit, then by 3, 4 or 5 of it on the board.
    std::array<std::array<std::vector<SuitedCombination>, 3>, 4> m_flushCandidates;
    std::uint64_t m_totalWeight = 0;
    std::vector<int> m_activePairs;
    std::array<std::uint32_t, RankPairCount> m_pairKeys{};
    std::array<std::uint64_t, RankPairCount> m_pairWeights{};
    std::array<std::array<std::uint32_t, 52>, 52> m_weightOfPair{};
    std::array<std::array<std::uint8_t, 52>, 52> m_rankPairOfCards{};
    std::array<std::uint32_t, 52> m_cardWeights{};
    std::array<std::array<std::uint32_t, 13>, 52> m_cardRankWeights{};
};

} // namespace

ShowdownTally EquityAgainstHand(Combo hero, Combo villain)
{
    const std::uint64_t heroMask = BitOf(hero.HighIndex()) | BitOf(hero.LowIndex());
    const std::uint64_t villainMask = BitOf(villain.HighIndex()) | BitOf(villain.LowIndex());
    if ((heroMask & villainMask) != 0)
        return {};
    std::array<int, 48> deck{};
    std::size_t size = 0;
    for (int card = 0; card < 52; ++card)
        if (((heroMask | villainMask) & BitOf(card)) == 0)
            deck[size++] = card;
    const PokerHand heroCards = PokerHand().With(hero.HighIndex()).With(hero.LowIndex());
    const PokerHand villainCards = PokerHand().With(villain.HighIndex()).With(villain.LowIndex());

    std::uint32_t win = 0;
    std::uint32_t tie = 0;
    std::uint32_t total = 0;
    for (std::size_t i1 = 0; i1 < 44; ++i1) {
        const PokerHand b1 = PokerHand().With(deck[i1]);
        for (std::size_t i2 = i1 + 1; i2 < 45; ++i2) {
            const PokerHand b2 = b1.With(deck[i2]);
            for (std::size_t i3 = i2 + 1; i3 < 46; ++i3) {
                const PokerHand b3 = b2.With(deck[i3]);
                for (std::size_t i4 = i3 + 1; i4 < 47; ++i4) {
                    const PokerHand b4 = b3.With(deck[i4]);
                    const PokerHand heroFour = b4.With(heroCards);
                    const PokerHand villainFour = b4.With(villainCards);
                    for (std::size_t i5 = i4 + 1; i5 < 48; ++i5) {
                        const HandValue heroValue = heroFour.With(deck[i5]).Value();
                        const HandValue villainValue = villainFour.With(deck[i5]).Value();
                        win += heroValue > villainValue;
                        tie += heroValue == villainValue;
                        ++total;
                    }
                }
            }
        }
    }
    return {win, tie, total - win - tie};
}

ShowdownTally EquityAgainstRange(Combo hero, const WeightedRange &range, int threads)
{
    const auto showdown = std::make_unique<RangeShowdown>(hero, range);
    if (showdown->IsEmpty())
        return {};
    return showdown->Count(threads);
}

ShowdownTally EquityAgainstRandomHand(Combo hero, int threads)
{
    // Weight 1 each, so that the tally counts hands.
    WeightedRange all;
    for (int id = 0; id < Combo::Count; ++id)
        all.SetWeight(Combo(id), 1);
    return EquityAgainstRange(hero, all, threads);
}

} // namespace tarvik
