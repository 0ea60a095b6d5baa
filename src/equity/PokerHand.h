#pragma once

#include "equity/EvaluatorTables.h"
#include "equity/HandValue.h"

#include <bit>
#include <cstdint>
#include <span>

namespace tarvik {

// Up to seven cards (by CardIndex) in the form the evaluator reads. Adding a
// card is an addition and an or, so an enumeration keeps the hand of the
// cards fixed so far and adds only the card that changes; valuing it is one
// table read for a flush, two otherwise. No card may be added twice.
class PokerHand {
public:
    constexpr PokerHand() = default;
    static PokerHand Of(std::span<const int> cards)
    {
        PokerHand hand;
        for (int card : cards)
            hand = hand.With(card);
        return hand;
    }

    PokerHand With(int card) const
    {
        return PokerHand(m_key + evaluator::CardKeys[card], m_suitRanks | evaluator::CardSuitRanks[card]);
    }
    // The two hands' cards together; they must share none.
    PokerHand With(PokerHand other) const
    {
        return PokerHand(m_key + other.m_key, m_suitRanks | other.m_suitRanks);
    }

    // The value of the best five cards; the hand holds five to seven.
    HandValue Value() const
    {
        const std::uint64_t flush = (m_key + evaluator::FlushBias) & evaluator::FlushBits;
        if (flush != 0)
            return SuitValue(FlushSuit(flush));
        return RanksValue();
    }

    // Five or more cards of one suit.
    bool HasFlush() const { return ((m_key + evaluator::FlushBias) & evaluator::FlushBits) != 0; }
    // The value the ranks alone make, as if no suit counted: the hand's value
    // unless it holds a flush.
    HandValue RanksValue() const { return evaluator::RankValues[RankSlot()]; }
    // The place of the hand's ranks in the evaluator's rank table; for a hand
    // of five cards, BoardRankIds there numbers its ranks.
    std::uint32_t RankSlot() const { return evaluator::RankSlot(std::uint32_t(m_key)); }
    // How many of the cards are of suit (0 to 3, CardIndex's order).
    int SuitCount(int suit) const
    {
        return int((m_key >> (evaluator::SuitCountShift + 4 * suit)) & 15);
    }
    // The ranks held in a suit, bit 0 the Two ... bit 12 the Ace.
    unsigned SuitRanks(int suit) const { return unsigned(m_suitRanks >> (16 * suit)) & 0x1FFF; }
    // The value of the suit's ranks as a flush (five of them or more).
    HandValue SuitValue(int suit) const { return evaluator::FlushValues[SuitRanks(suit)]; }

private:
    constexpr PokerHand(std::uint64_t key, std::uint64_t suitRanks) : m_key(key), m_suitRanks(suitRanks) {}

    static int FlushSuit(std::uint64_t flushBits)
    {
        return (std::countr_zero(flushBits) - evaluator::SuitCountShift) / 4;
    }

    std::uint64_t m_key = 0;
    std::uint64_t m_suitRanks = 0;
};

// The value of five to seven cards.
inline HandValue EvaluateHand(std::span<const int> cards)
{
    return PokerHand::Of(cards).Value();
}

} // namespace tarvik
