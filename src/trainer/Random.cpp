#include "trainer/Random.h"

#include <chrono>

namespace tarvik {

ClockRandomSource::ClockRandomSource()
{
    Reseed();
}

void ClockRandomSource::Reseed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(std::uint64_t(ticks) >> 32)};
    m_engine.seed(seed);
}

int ClockRandomSource::Next(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

} // namespace tarvik
