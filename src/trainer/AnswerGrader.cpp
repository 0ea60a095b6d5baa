#include "trainer/AnswerGrader.h"

#include <bit>

namespace tarvik {

namespace {

constexpr std::uint64_t Bit(int ms)
{
    return std::uint64_t(1) << (ms & 63);
}

} // namespace

Grade AnswerGrader::GradeOf(bool right, int answerMs) const
{
    if (!right)
        return Grade::Again;
    if (m_count < MinTimes || !IsValidTime(answerMs))
        return Grade::Good;
    if (answerMs <= m_easyMs)
        return Grade::Easy;
    if (answerMs >= m_hardMs)
        return Grade::Hard;
    return Grade::Good;
}

void AnswerGrader::Record(bool right, int answerMs)
{
    if (!right || !IsValidTime(answerMs))
        return;
    if (m_count < Window) {
        m_arrivals[std::size_t(m_count)] = answerMs;
        Add(answerMs);
    } else {
        const int leaving = m_arrivals[std::size_t(m_oldest)];
        m_arrivals[std::size_t(m_oldest)] = answerMs;
        m_oldest = (m_oldest + 1) % Window;
        // Add first, so that the window is never empty while the middle moves.
        Add(answerMs);
        Remove(leaving);
    }
    FindMiddle();
    const std::optional<double> reference = ReferenceMs();
    m_easyMs = reference ? EasyFactor * *reference : 0;
    m_hardMs = reference ? HardFactor * *reference : 0;
}

std::optional<double> AnswerGrader::ReferenceMs() const
{
    if (m_count < MinTimes)
        return std::nullopt;
    if (m_count % 2 != 0)
        return double(m_middle);
    // The mean of the two middle times.
    const int upperRank = (m_count - 1) / 2 + 1;
    const int upper =
        upperRank < m_belowMiddle + m_counts[std::size_t(m_middle)] ? m_middle : NextPresent(m_middle);
    return (double(m_middle) + double(upper)) / 2;
}

void AnswerGrader::Clear()
{
    m_count = 0;
    m_oldest = 0;
    m_counts.fill(0);
    m_present.fill(0);
    m_middle = 0;
    m_belowMiddle = 0;
    m_easyMs = 0;
    m_hardMs = 0;
}

std::vector<int> AnswerGrader::RecentTimes() const
{
    std::vector<int> times;
    times.reserve(std::size_t(m_count));
    // Until the window is full the oldest is at 0; after, it goes round.
    for (int i = 0; i < m_count; ++i)
        times.push_back(m_arrivals[std::size_t((m_oldest + i) % Window)]);
    return times;
}

bool AnswerGrader::Restore(std::span<const int> times)
{
    if (times.size() > std::size_t(Window))
        return false;
    for (int ms : times) {
        if (!IsValidTime(ms))
            return false;
    }
    Clear();
    // The median depends on the times alone, and which one leaves next on
    // their order, which is kept: recording them again grades as before.
    for (int ms : times)
        Record(true, ms);
    return true;
}

void AnswerGrader::Add(int ms)
{
    if (m_counts[std::size_t(ms)]++ == 0)
        m_present[std::size_t(ms >> 6)] |= Bit(ms);
    if (m_count == 0)
        m_middle = ms;
    else
        m_belowMiddle += ms < m_middle;
    ++m_count;
}

void AnswerGrader::Remove(int ms)
{
    --m_count;
    m_belowMiddle -= ms < m_middle;
    // The middle may now stand on a value no longer in the window; the count
    // below it still holds, and FindMiddle() steps off it.
    if (--m_counts[std::size_t(ms)] == 0)
        m_present[std::size_t(ms >> 6)] &= ~Bit(ms);
}

void AnswerGrader::FindMiddle()
{
    const int rank = (m_count - 1) / 2;
    while (rank < m_belowMiddle) {
        m_middle = PreviousPresent(m_middle);
        m_belowMiddle -= m_counts[std::size_t(m_middle)];
    }
    while (rank >= m_belowMiddle + m_counts[std::size_t(m_middle)]) {
        m_belowMiddle += m_counts[std::size_t(m_middle)];
        m_middle = NextPresent(m_middle);
    }
}

int AnswerGrader::NextPresent(int ms) const
{
    std::size_t word = std::size_t(ms >> 6);
    // Two shifts: one by 64 would be undefined.
    std::uint64_t bits = m_present[word] & ((~std::uint64_t(0) << (ms & 63)) << 1);
    while (bits == 0) {
        if (++word == m_present.size())
            return -1;
        bits = m_present[word];
    }
    return int(word * 64) + std::countr_zero(bits);
}

int AnswerGrader::PreviousPresent(int ms) const
{
    std::size_t word = std::size_t(ms >> 6);
    std::uint64_t bits = m_present[word] & (Bit(ms) - 1);
    while (bits == 0) {
        if (word-- == 0)
            return -1;
        bits = m_present[word];
    }
    return int(word * 64) + 63 - std::countl_zero(bits);
}

} // namespace tarvik
