#include "trainer/AnswerGrader.h"

#include <algorithm>

namespace tarvik {

Grade AnswerGrader::GradeOf(bool right, int answerMs) const
{
    if (!right)
        return Grade::Again;
    const std::optional<double> reference = ReferenceMs();
    if (!reference || !IsValidTime(answerMs))
        return Grade::Good;
    if (answerMs <= EasyFactor * *reference)
        return Grade::Easy;
    if (answerMs >= HardFactor * *reference)
        return Grade::Hard;
    return Grade::Good;
}

void AnswerGrader::Record(bool right, int answerMs)
{
    if (!right || !IsValidTime(answerMs))
        return;
    int *const sorted = m_sorted.data();
    if (m_count == Window) {
        const int leaving = m_arrivals[std::size_t(m_oldest)];
        m_arrivals[std::size_t(m_oldest)] = answerMs;
        m_oldest = (m_oldest + 1) % Window;
        // Slide the values between the leaving and the arriving time by one,
        // which keeps the window sorted in a single pass.
        int *at = std::lower_bound(sorted, sorted + Window, leaving);
        if (answerMs >= leaving) {
            int *const end = std::upper_bound(at + 1, sorted + Window, answerMs);
            std::move(at + 1, end, at);
            *(end - 1) = answerMs;
        } else {
            int *const begin = std::upper_bound(sorted, at, answerMs);
            std::move_backward(begin, at, at + 1);
            *begin = answerMs;
        }
        return;
    }
    m_arrivals[std::size_t(m_count)] = answerMs;
    int *const end = sorted + m_count;
    int *const at = std::upper_bound(sorted, end, answerMs);
    std::move_backward(at, end, end + 1);
    *at = answerMs;
    ++m_count;
}

std::optional<double> AnswerGrader::ReferenceMs() const
{
    if (m_count < MinTimes)
        return std::nullopt;
    const std::size_t middle = std::size_t(m_count / 2);
    if (m_count % 2 != 0)
        return double(m_sorted[middle]);
    return (double(m_sorted[middle - 1]) + double(m_sorted[middle])) / 2;
}

void AnswerGrader::Clear()
{
    m_count = 0;
    m_oldest = 0;
}

} // namespace tarvik
