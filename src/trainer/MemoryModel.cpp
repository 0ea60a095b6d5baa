#include "trainer/MemoryModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace tarvik {

namespace {

constexpr std::string_view TextTag = "tarvik-memory";

// Numbers in the shortest form that reads back to the same bits.
template <typename Number>
void Append(std::string &text, Number value)
{
    char buffer[32];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += ' ';
    text.append(buffer, end.ptr);
}

// Reads Text() word by word; the first thing out of place fails the rest.
class TextReader {
public:
    explicit TextReader(std::string_view text) : m_rest(text) {}

    bool Ok() const { return m_ok; }

    std::string_view Word()
    {
        const std::size_t start = m_rest.find_first_not_of(" \n");
        if (start == std::string_view::npos) {
            m_rest = {};
            m_ok = false;
            return {};
        }
        m_rest.remove_prefix(start);
        const std::size_t end = std::min(m_rest.find_first_of(" \n"), m_rest.size());
        const std::string_view word = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return word;
    }

    void Expect(std::string_view word)
    {
        if (Word() != word)
            m_ok = false;
    }

    template <typename Number>
    Number Read()
    {
        const std::string_view word = Word();
        Number value{};
        const std::from_chars_result end = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || end.ec != std::errc() || end.ptr != word.data() + word.size())
            m_ok = false;
        return value;
    }

    bool AtEnd() const { return m_rest.find_first_not_of(" \n") == std::string_view::npos; }

private:
    std::string_view m_rest;
    bool m_ok = true;
};

bool IsPlausible(const MemoryState &state)
{
    if (!std::isfinite(state.stability) || !std::isfinite(state.difficulty))
        return false;
    // Fsrs::Apply() keeps a seen kind's values within these bounds.
    return !state.seen || (state.stability >= Fsrs::MinStability &&
                           state.stability <= Fsrs::MaxStability && state.difficulty >= 1 &&
                           state.difficulty <= 10);
}

} // namespace

std::optional<Grade> MemoryModel::Record(const KindAnswer &answer)
{
    if (!HandKind::IsValidId(answer.kind))
        return std::nullopt;
    const Grade grade = m_grader.GradeOf(answer.right, answer.answerMs);
    MemoryState &state = m_states[std::size_t(answer.kind)];
    state = Fsrs::Apply(state, grade, answer.atMs);
    m_grader.Record(answer.right, answer.answerMs);
    ++m_gradeCounts[std::size_t(int(grade) - 1)];
    return grade;
}

void MemoryModel::Rebuild(std::span<const KindAnswer> rows)
{
    Clear();
    for (const KindAnswer &row : rows)
        Record(row);
}

void MemoryModel::Clear()
{
    m_states = {};
    m_grader.Clear();
    m_gradeCounts = {};
}

std::string MemoryModel::Text() const
{
    std::string text;
    text.reserve(64 * HandKind::Count);
    text += TextTag;
    Append(text, TextVersion);
    // What the states were derived under: other weights or factors would
    // have derived others, so such a text is refused rather than used.
    text += "\nfsrs";
    Append(text, Fsrs::ParameterVersion);
    text += "\ngrader";
    Append(text, AnswerGrader::EasyFactor);
    Append(text, AnswerGrader::HardFactor);
    Append(text, AnswerGrader::Window);
    Append(text, AnswerGrader::MinTimes);
    Append(text, AnswerGrader::MaxValidMs);
    text += "\ngrades";
    for (long long count : m_gradeCounts)
        Append(text, count);
    const std::vector<int> times = m_grader.RecentTimes();
    text += "\ntimes";
    Append(text, times.size());
    for (int ms : times)
        Append(text, ms);
    text += "\nkinds";
    Append(text, HandKind::Count);
    for (int id = 0; id < HandKind::Count; ++id) {
        const MemoryState &state = m_states[std::size_t(id)];
        text += '\n';
        text += std::to_string(id);
        Append(text, int(state.seen));
        Append(text, state.stability);
        Append(text, state.difficulty);
        Append(text, state.lastMs);
    }
    text += '\n';
    return text;
}

bool MemoryModel::Restore(std::string_view text)
{
    TextReader in(text);
    in.Expect(TextTag);
    const bool sameForm = in.Read<int>() == TextVersion;
    in.Expect("fsrs");
    const bool sameFsrs = in.Read<int>() == Fsrs::ParameterVersion;
    in.Expect("grader");
    const double easy = in.Read<double>();
    const double hard = in.Read<double>();
    const int window = in.Read<int>();
    const int minTimes = in.Read<int>();
    const int maxValidMs = in.Read<int>();
    const bool sameGrading = easy == AnswerGrader::EasyFactor &&
                             hard == AnswerGrader::HardFactor && window == AnswerGrader::Window &&
                             minTimes == AnswerGrader::MinTimes &&
                             maxValidMs == AnswerGrader::MaxValidMs;
    if (!in.Ok() || !sameForm || !sameFsrs || !sameGrading)
        return false;

    std::array<long long, 4> counts{};
    in.Expect("grades");
    for (long long &count : counts) {
        count = in.Read<long long>();
        if (count < 0)
            return false;
    }
    in.Expect("times");
    const int timeCount = in.Read<int>();
    if (!in.Ok() || timeCount < 0 || timeCount > AnswerGrader::Window)
        return false;
    std::vector<int> times(std::size_t(timeCount), 0);
    for (int &ms : times) {
        ms = in.Read<int>();
        if (!AnswerGrader::IsValidTime(ms))
            return false;
    }
    in.Expect("kinds");
    if (in.Read<int>() != HandKind::Count)
        return false;
    std::array<MemoryState, HandKind::Count> states{};
    for (int id = 0; id < HandKind::Count; ++id) {
        MemoryState &state = states[std::size_t(id)];
        const int readId = in.Read<int>();
        const int seen = in.Read<int>();
        state.seen = seen == 1;
        state.stability = in.Read<double>();
        state.difficulty = in.Read<double>();
        state.lastMs = in.Read<std::int64_t>();
        if (!in.Ok() || readId != id || (seen != 0 && seen != 1) || !IsPlausible(state))
            return false;
    }
    if (!in.Ok() || !in.AtEnd())
        return false;

    // Everything read and checked: only now does the model change.
    m_grader.Restore(times);
    m_states = states;
    m_gradeCounts = counts;
    return true;
}

double MemoryModel::Retrievability(HandKind kind, std::int64_t nowMs) const
{
    const MemoryState &state = State(kind);
    if (!state.seen)
        return 0;
    const std::int64_t elapsedMs = std::max<std::int64_t>(0, nowMs - state.lastMs);
    return Fsrs::Retrievability(double(elapsedMs) / double(Fsrs::MsPerDay), state.stability);
}

} // namespace tarvik
