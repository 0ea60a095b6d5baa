#include "trainer/Random.h"

#include <chrono>

namespace tarvik {

namespace {

ClockRandomSource &DefaultSource()
{
    static ClockRandomSource source;
    return source;
}

RandomSource *g_current = nullptr;

} // namespace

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

RandomSource &SharedRandom()
{
    return g_current ? *g_current : DefaultSource();
}

void Randomize()
{
    SharedRandom().Reseed();
}

int Random(int n)
{
    return n < 1 ? 0 : SharedRandom().Next(n);
}

ScopedRandomSource::ScopedRandomSource(RandomSource &source)
    : m_previous(g_current)
{
    g_current = &source;
}

ScopedRandomSource::~ScopedRandomSource()
{
    g_current = m_previous;
}

} // namespace tarvik
