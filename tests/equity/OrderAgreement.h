/*
 * Add values each hand with both evaluators and files the first hand of every value in a table
 * indexed by that value. Result then walks the table upwards and requires the reference to rise
 * strictly from one filled slot to the next, which settles the order of all pairs without
 * comparing them. Call Result once, after the last Add, since it adds its own disagreements to
 * those Add has found.
 */
#pragma once

#include "ReferenceEvaluator.h"
#include "EquityTestSupport.h"
#include "equity/PokerHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvik::test {

// Whether the evaluator orders hands as the reference does, every two of
// them: one reference value for each of our values, and our values in the
// reference's order. Only each value's first hand is kept, so any number
// of hands fits.
class OrderAgreement {
public:
    void Add(std::span<const int> cards)
    {
        ++m_hands;
        const HandValue value = EvaluateHand(cards);
        const ReferenceValue reference = ReferenceEvaluate(cards);
        // The value is the index itself, so it must stay below 1 << 16, the size of the table.
        std::optional<Seen> &seen = m_seen[value];
        const bool added = !seen;
        if (added)
            seen = Seen{reference, {cards.begin(), cards.end()}};
        else if (seen->reference != reference)
            Fail("same value " + std::to_string(value) + " for " + TextOf(seen->cards) + " and " +
                 TextOf({cards.begin(), cards.end()}) + ", which the rules tell apart");
        // The first hand is enough here: a later one with the same value has the same category,
        // and its reference is compared with the first hand's above.
        if (added && int(CategoryOf(value)) != reference.category)
            Fail("category " + std::to_string(int(CategoryOf(value))) + " for " +
                 TextOf({cards.begin(), cards.end()}) + ", by the rules " + std::to_string(reference.category));
    }

    ::testing::AssertionResult Result()
    {
        const Seen *previous = nullptr;
        std::size_t distinct = 0;
        for (const std::optional<Seen> &seen : m_seen) {
            if (!seen)
                continue;
            ++distinct;
            // Equal references fail too, as they mean that one strength was given two values.
            // Neighbours are enough because the reference's order is transitive.
            if (previous != nullptr && !(previous->reference < seen->reference))
                Fail(TextOf(previous->cards) + " is valued below " + TextOf(seen->cards) +
                     ", which by the rules is not stronger");
            previous = &*seen;
        }
        if (m_failures.empty())
            return ::testing::AssertionSuccess() << m_hands << " hands, " << distinct << " values";
        ::testing::AssertionResult result = ::testing::AssertionFailure();
        result << m_failureCount << " disagreement(s) over " << m_hands << " hands, the first:";
        for (const std::string &failure : m_failures)
            result << "\n  " << failure;
        return result;
    }

    std::size_t DistinctValues() const
    {
        return std::size_t(std::count_if(m_seen.begin(), m_seen.end(), [](const auto &seen) { return bool(seen); }));
    }

private:
    struct Seen {
        ReferenceValue reference;
        std::vector<int> cards;
    };

    void Fail(std::string text)
    {
        ++m_failureCount;
        // Keeps ten texts at most, while the count goes on, so that a broad disagreement stays
        // readable.
        if (m_failures.size() < 10)
            m_failures.push_back(std::move(text));
    }

    // By our value.
    std::vector<std::optional<Seen>> m_seen = std::vector<std::optional<Seen>>(1 << 16);
    std::vector<std::string> m_failures;
    std::size_t m_failureCount = 0;
    std::size_t m_hands = 0;
};

} // namespace tarvik::test
