#pragma once

#include <random>

namespace tarvik {

// The shared pseudo-random source behind Randomize() and Random(). Tests
// install a source of their own to script the numbers it returns.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Reseed from the clock.
    virtual void Reseed() = 0;
    // A uniform integer from 0 to n - 1; n is at least 1.
    virtual int Next(int n) = 0;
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

RandomSource &SharedRandom();

// Reseeds the shared source from the clock.
void Randomize();
// A uniform integer from 0 to n - 1 from the shared source (0 when n < 1).
int Random(int n);

// Installs a source for the lifetime of this object, then restores the one before.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(RandomSource &source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource &) = delete;
    ScopedRandomSource &operator=(const ScopedRandomSource &) = delete;

private:
    RandomSource *m_previous;
};

} // namespace tarvik
