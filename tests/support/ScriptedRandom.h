#pragma once

#include "trainer/PlayingCard.h"
#include "trainer/Random.h"

#include <deque>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarvik::test {

// A random source that returns the numbers a test scripts, in order, and fails
// the test loudly when a number is out of the asked range. Once the script is
// used up it fails too, unless it was made to go on with a seeded stream: then
// tests choose the numbers they care about and get repeatable ones otherwise.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<int> numbers) { Push(numbers); }
    // Goes on with a stream of this seed once the script is used up.
    static ScriptedRandom ThenSeeded(unsigned long long seed)
    {
        ScriptedRandom random;
        random.m_seeded.emplace(seed);
        return random;
    }

    void Push(const std::vector<int> &numbers) { m_numbers.insert(m_numbers.end(), numbers.begin(), numbers.end()); }

    // Scripts the four draws (suit, value, suit, value) that deal this hand.
    void PushHand(const PlayingCard &first, const PlayingCard &second)
    {
        Push({SuitDraw(first.suit), first.value - 1, SuitDraw(second.suit), second.value - 1});
    }

    void Reseed() override { ++reseeds; }
    int Next(int n) override
    {
        ++draws;
        if (m_numbers.empty() && m_seeded)
            return std::uniform_int_distribution<int>(0, n - 1)(*m_seeded);
        // Only a purely scripted source keeps the ranges: a seeded one may run for ever.
        asked.push_back(n);
        if (m_numbers.empty())
            throw std::logic_error("scripted random source ran out of numbers");
        const int value = m_numbers.front();
        m_numbers.pop_front();
        if (value < 0 || value >= n)
            throw std::logic_error("scripted number out of the asked range");
        return value;
    }

    std::size_t Remaining() const { return m_numbers.size(); }

    int reseeds = 0;
    long long draws = 0;
    std::vector<int> asked; // the n of every scripted draw, in order

private:
    // The draw that DealRandom maps to a suit: 0 Hearts, 1 Clubs, 2 Spades, 3 Diamonds.
    static int SuitDraw(CardSuit suit)
    {
        switch (suit) {
        case Hearts: return 0;
        case Clubs: return 1;
        case Spades: return 2;
        case Diamonds: return 3;
        }
        return 0;
    }

    std::deque<int> m_numbers;
    std::optional<std::mt19937_64> m_seeded;
};

// Hands every call on to a source the test names for a while, and to a
// clock-seeded one otherwise: what is made once with it (a card, a deck) can
// draw scripted numbers later.
class ForwardingRandom final : public RandomSource {
public:
    explicit ForwardingRandom(RandomSource *target = nullptr) : m_target(target) {}
    void Reseed() override { Target().Reseed(); }
    int Next(int n) override { return Target().Next(n); }

    // Forwards to `source` until the returned object goes.
    class Use {
    public:
        Use(ForwardingRandom &forwarding, RandomSource &source)
            : m_forwarding(forwarding), m_previous(std::exchange(forwarding.m_target, &source))
        {
        }
        ~Use() { m_forwarding.m_target = m_previous; }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        ForwardingRandom &m_forwarding;
        RandomSource *m_previous;
    };

private:
    RandomSource &Target() { return m_target ? *m_target : m_clock; }

    ClockRandomSource m_clock;
    RandomSource *m_target = nullptr;
};

inline PlayingCard Card(int value, CardSuit suit)
{
    return PlayingCard{CardValue(value), suit};
}

} // namespace tarvik::test
