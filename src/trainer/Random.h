#pragma once

#include <random>

namespace tarvik {

// Where dealing, shuffling and the cards draw their numbers. The program
// makes one and hands it to whatever draws; tests hand over a source of
// their own to script the numbers it returns.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Reseed from the clock.
    virtual void Reseed() = 0;
    // A uniform integer from 0 to n - 1; n is at least 1.
    virtual int Next(int n) = 0;

    // Next(n), and 0 when n < 1.
    int Below(int n) { return n < 1 ? 0 : Next(n); }
};

// The program's own source: a Mersenne twister seeded from the clock.
class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    void Reseed() override;
    int Next(int n) override;

private:
    std::mt19937 m_engine;
};

} // namespace tarvik
