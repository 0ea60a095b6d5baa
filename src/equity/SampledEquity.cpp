/*
 * Estimates hero's share of the pot by dealing random showdowns, against random hands or against a
 * weighted range. Both samplers keep one deck array for the whole call and reorder it in place,
 * drawing positions through a CardDrawer. Each deal's hands are valued on a common board, PotShare
 * turns the values into hero's share, and a ShareTally collects the shares and works out the
 * estimate at the end. The caller's engine is advanced, so a second call with it continues the
 * sequence instead of repeating the first.
 */
#include "equity/SampledEquity.h"

#include "equity/PokerHand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tarvik {

namespace {

constexpr int MaxOpponents = 9;

// Uniform numbers below a bound from the engine's 64-bit words, two 32-bit
// halves a word; the multiply-and-shift mapping with rejection keeps every
// outcome equally likely, and is the same on every standard library (unlike
// std::uniform_int_distribution), so a seed gives one result everywhere.
class CardDrawer {
public:
    explicit CardDrawer(std::mt19937_64 &engine) : m_engine(engine) {}

    // The high half of the 64-bit product is the outcome, and the low half decides whether to draw
    // again. With a bound of 50 the threshold is 2^32 mod 50 = 46, so low halves 0 to 45 are
    // rejected and each outcome keeps exactly 85,899,345 words. The threshold is below the bound,
    // so the outer test skips the division for most draws.
    std::uint32_t Below(std::uint32_t bound)
    {
        std::uint64_t product = std::uint64_t(Next()) * bound;
        if (std::uint32_t(product) < bound) {
            // Unsigned wraparound makes 0u - bound equal 2^32 - bound, which has the same
            // remainder as 2^32 yet fits 32 bits.
            const std::uint32_t threshold = (0u - bound) % bound;
            while (std::uint32_t(product) < threshold)
                product = std::uint64_t(Next()) * bound;
        }
        return std::uint32_t(product >> 32);
    }

private:
    std::uint32_t Next()
    {
        // The low half of a word is handed out first, then the high half; changing that order
        // would change every seeded result.
        if (m_halfLeft) {
            m_halfLeft = false;
            return std::uint32_t(m_word >> 32);
        }
        m_word = m_engine();
        m_halfLeft = true;
        return std::uint32_t(m_word);
    }

    std::mt19937_64 &m_engine;
    std::uint64_t m_word = 0;
    bool m_halfLeft = false;
};

// Sums of the shares deal by deal, and what they make.
class ShareTally {
public:
    void Add(double share)
    {
        m_shares += share;
        m_squares += share * share;
        // The exact comparison holds because PotShare gives 1.0 / 1 for a sole winner, while a
        // split gives at most 1/2.
        m_wins += share == 1.0;
        m_ties += share > 0.0 && share < 1.0;
        ++m_deals;
    }

    SampledEquity Result() const
    {
        SampledEquity result;
        result.deals = m_deals;
        if (m_deals == 0)
            return result;
        const double n = double(m_deals);
        result.equity = m_shares / n;
        result.win = double(m_wins) / n;
        result.tie = double(m_ties) / n;
        if (m_deals > 1) {
            // The sample variance, from the sums alone: shares 1 and 0 give (1 - 2 * 0.25) / 1 =
            // 0.5, so a standard error of 0.5. Rounding can push the difference slightly below
            // zero when the shares are nearly equal, and the clamp keeps the square root real.
            const double variance = std::max(0.0, (m_squares - n * result.equity * result.equity) / (n - 1));
            result.standardError = std::sqrt(variance / n);
        }
        return result;
    }

private:
    double m_shares = 0;
    double m_squares = 0;
    std::uint64_t m_wins = 0;
    std::uint64_t m_ties = 0;
    std::uint64_t m_deals = 0;
};

} // namespace

SampledEquity SampleEquityAgainstRandomHands(Combo hero, int opponents, std::uint64_t deals,
                                             std::mt19937_64 &engine)
{
    if (opponents < 1 || opponents > MaxOpponents || deals == 0)
        return {};
    std::array<int, 50> deck{};
    std::size_t size = 0;
    for (int card = 0; card < 52; ++card)
        if (card != hero.HighIndex() && card != hero.LowIndex())
            deck[size++] = card;
    const PokerHand heroCards = PokerHand().With(hero.HighIndex()).With(hero.LowIndex());
    // Five board cards and two for each opponent: at most 23 of the 50.
    const std::uint32_t drawn = 5 + 2 * std::uint32_t(opponents);

    CardDrawer drawer(engine);
    std::array<HandValue, MaxOpponents> others{};
    ShareTally tally;
    for (std::uint64_t deal = 0; deal < deals; ++deal) {
        // The first cards of a partial Fisher-Yates shuffle; the rest of the
        // deck stays as it is, which keeps the next deal's draw uniform.
        for (std::uint32_t i = 0; i < drawn; ++i)
            std::swap(deck[i], deck[i + drawer.Below(50 - i)]);
        const PokerHand board =
            PokerHand().With(deck[0]).With(deck[1]).With(deck[2]).With(deck[3]).With(deck[4]);
        const HandValue heroValue = board.With(heroCards).Value();
        for (int o = 0; o < opponents; ++o)
            others[std::size_t(o)] =
                board.With(deck[std::size_t(5 + 2 * o)]).With(deck[std::size_t(6 + 2 * o)]).Value();
        tally.Add(PotShare(heroValue, std::span(others.data(), std::size_t(opponents))));
    }
    return tally.Result();
}

SampledEquity SampleEquityAgainstRange(Combo hero, const WeightedRange &range, std::uint64_t deals,
                                       std::mt19937_64 &engine)
{
    // The combinations beside hero, by their weights added up in turn.
    std::vector<Combo> combos;
    // Running totals, parallel to combos. Zero weights are skipped, so the totals strictly rise.
    std::vector<std::uint32_t> reach;
    std::uint32_t total = 0;
    for (int id = 0; id < Combo::Count; ++id) {
        const Combo combo(id);
        const Share weight = range.Weight(combo);
        if (weight == 0 || combo.HighIndex() == hero.HighIndex() || combo.HighIndex() == hero.LowIndex()
            || combo.LowIndex() == hero.HighIndex() || combo.LowIndex() == hero.LowIndex())
            continue;
        total += weight;
        combos.push_back(combo);
        reach.push_back(total);
    }
    // Also keeps the loop from looking up a combination in an empty list.
    if (total == 0)
        return {};

    // Hero's cards sit at the deck's end, the villain's just before them;
    // the board comes from the first 48.
    std::array<int, 52> deck{};
    // The inverse of deck: deck[place[card]] == card, which lets moveTo find a card without a
    // search.
    std::array<int, 52> place{};
    for (int card = 0; card < 52; ++card) {
        deck[std::size_t(card)] = card;
        place[std::size_t(card)] = card;
    }
    // Swaps card with whatever holds the position, updating both arrays. The displaced card must
    // be read before the first swap; if card is already there, nothing changes.
    auto moveTo = [&](int card, int position) {
        const int other = deck[std::size_t(position)];
        std::swap(deck[std::size_t(position)], deck[std::size_t(place[std::size_t(card)])]);
        std::swap(place[std::size_t(card)], place[std::size_t(other)]);
    };
    moveTo(hero.HighIndex(), 51);
    moveTo(hero.LowIndex(), 50);
    const PokerHand heroCards = PokerHand().With(hero.HighIndex()).With(hero.LowIndex());

    CardDrawer drawer(engine);
    ShareTally tally;
    for (std::uint64_t deal = 0; deal < deals; ++deal) {
        const std::uint32_t pick = drawer.Below(total);
        // The first total above pick: weights 3 and 5 give totals 3 and 8, so picks 0 to 2 choose
        // the first combination and 3 to 7 the second.
        const Combo villain =
            combos[std::size_t(std::upper_bound(reach.begin(), reach.end(), pick) - reach.begin())];
        // The villain shares no card with hero, so these moves never disturb positions 50 and 51.
        moveTo(villain.HighIndex(), 49);
        moveTo(villain.LowIndex(), 48);
        for (std::uint32_t i = 0; i < 5; ++i) {
            // Draws from positions i to 47, past the board cards already fixed and short of the
            // villain's.
            const int card = deck[std::size_t(i + drawer.Below(48 - i))];
            moveTo(card, int(i));
        }
        const PokerHand board =
            PokerHand().With(deck[0]).With(deck[1]).With(deck[2]).With(deck[3]).With(deck[4]);
        const HandValue heroValue = board.With(heroCards).Value();
        const HandValue villainValue =
            board.With(villain.HighIndex()).With(villain.LowIndex()).Value();
        tally.Add(PotShare(heroValue, std::span(&villainValue, 1)));
    }
    return tally.Result();
}

} // namespace tarvik
