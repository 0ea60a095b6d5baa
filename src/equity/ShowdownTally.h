#pragma once

#include <cstdint>

namespace tarvik {

// How one hand fares at showdown, counted over every case an exact
// calculation visits: each board, or each board with each opposing hand
// counted by its weight. Whole numbers, so that two ways of counting the same
// cases can be compared exactly.
struct ShowdownTally {
    std::uint64_t win = 0;
    std::uint64_t tie = 0;
    std::uint64_t loss = 0;

    constexpr std::uint64_t Total() const { return win + tie + loss; }
    // No case at all: the hands share a card, or the range is empty.
    constexpr bool IsEmpty() const { return Total() == 0; }

    // Shares of the total, 0 when empty.
    double WinShare() const { return Share(win); }
    double TieShare() const { return Share(tie); }
    double LossShare() const { return Share(loss); }
    // The share of the pot won on average: each win and half of each tie.
    double Equity() const { return IsEmpty() ? 0.0 : (double(win) + double(tie) / 2) / double(Total()); }

    ShowdownTally &operator+=(const ShowdownTally &other)
    {
        win += other.win;
        tie += other.tie;
        loss += other.loss;
        return *this;
    }
    friend constexpr bool operator==(const ShowdownTally &, const ShowdownTally &) = default;

private:
    double Share(std::uint64_t part) const { return IsEmpty() ? 0.0 : double(part) / double(Total()); }
};

} // namespace tarvik
