#include "trainer/MemoryModel.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tarvik {

namespace {

constexpr std::string_view TextTag = "tarvik-memory";
// No zone is a day or more away from UTC; a row that says so is damaged.
constexpr int MaxOffsetMinutes = 24 * 60 - 1;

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
    // Fsrs keeps a seen kind's values within these bounds.
    return !state.seen || (state.stability >= Fsrs::MinStability &&
                           state.stability <= Fsrs::MaxStability && state.difficulty >= 1 &&
                           state.difficulty <= 10);
}

bool IsCard(const PlayingCard &card)
{
    return card.value >= 1 && card.value <= 13 && int(card.suit) >= 0 && int(card.suit) <= 3;
}

bool IsHand(const OrderedHand &hand)
{
    return IsCard(hand.first) && IsCard(hand.second) && hand.first != hand.second;
}

} // namespace

MemoryModel::MemoryModel(const Parameters &parameters)
    : m_parameters(parameters)
    , m_fsrs(parameters.weights)
{
    if (parameters.dayStartHour < 0 || parameters.dayStartHour > 23)
        throw std::invalid_argument("day start hour outside 0-23");
}

std::optional<MemoryUpdate> MemoryModel::Record(const AnswerRecord &answer)
{
    // A row a history holds may come from a newer or damaged program.
    if (!IsHand(answer.hand) || std::abs(answer.utcOffsetMinutes) > MaxOffsetMinutes)
        return std::nullopt;
    // A key queued while the verdict was painted: no fresh recall.
    if (answer.repeated)
        return std::nullopt;
    const int answerMs = int(std::clamp<std::int64_t>(answer.answerMs, 0, INT_MAX));
    // The answer was shown before it was given: reading is not recalling,
    // and its time says nothing of the player's speed.
    MemoryUpdate update{answer.lookedUp ? Grade::Again : m_grader.GradeOf(answer.right, answerMs),
                        MemoryStep::First};
    const std::int64_t day = PlayerDay(answer.atMs, answer.utcOffsetMinutes, m_parameters.dayStartHour);
    MemoryState &state = m_states[std::size_t(answer.Kind().Id())];
    if (!state.seen) {
        state = m_fsrs.First(update.grade);
        state.lastDay = day;
    } else if (day > state.lastDay) {
        update.step = MemoryStep::NextDay;
        state = m_fsrs.NextDay(state, update.grade, day - state.lastDay);
        state.lastDay = day;
    } else {
        // Also for a clock that went back a day: that day had its update.
        // A fast answer in a massed session says little about next week.
        update.step = MemoryStep::SameDay;
        update.grade = std::min(update.grade, Grade::Good);
        state = m_fsrs.SameDay(state, update.grade);
    }
    state.lastMs = answer.atMs;
    if (!answer.lookedUp)
        m_grader.Record(answer.right, answerMs);
    ++m_gradeCounts[std::size_t(int(update.grade) - 1)];
    return update;
}

void MemoryModel::Rebuild(std::span<const AnswerRecord> rows)
{
    Clear();
    for (const AnswerRecord &row : rows)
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
    // What the states were derived under: another model, other weights,
    // another day start or other grading constants would have derived
    // others, so such a text is refused rather than used.
    text += "\nmodel fsrs";
    Append(text, Fsrs::Version);
    text += "\nweights";
    for (double w : m_parameters.weights)
        Append(text, w);
    text += "\nday-start";
    Append(text, m_parameters.dayStartHour);
    text += "\ngrader";
    Append(text, AnswerGrader::EasyFactor);
    Append(text, AnswerGrader::HardFactor);
    Append(text, AnswerGrader::Window);
    Append(text, AnswerGrader::MinTimes);
    Append(text, AnswerGrader::MinValidMs);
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
        Append(text, state.lastDay);
    }
    text += '\n';
    return text;
}

bool MemoryModel::Restore(std::string_view text)
{
    TextReader in(text);
    in.Expect(TextTag);
    const bool sameForm = in.Read<int>() == TextVersion;
    in.Expect("model");
    in.Expect("fsrs");
    bool sameModel = in.Read<int>() == Fsrs::Version;
    in.Expect("weights");
    for (double w : m_parameters.weights)
        sameModel = in.Read<double>() == w && sameModel;
    in.Expect("day-start");
    sameModel = in.Read<int>() == m_parameters.dayStartHour && sameModel;
    in.Expect("grader");
    const double easy = in.Read<double>();
    const double hard = in.Read<double>();
    const int window = in.Read<int>();
    const int minTimes = in.Read<int>();
    const int minValidMs = in.Read<int>();
    const int maxValidMs = in.Read<int>();
    const bool sameGrading = easy == AnswerGrader::EasyFactor && hard == AnswerGrader::HardFactor &&
                             window == AnswerGrader::Window && minTimes == AnswerGrader::MinTimes &&
                             minValidMs == AnswerGrader::MinValidMs && maxValidMs == AnswerGrader::MaxValidMs;
    if (!in.Ok() || !sameForm || !sameModel || !sameGrading)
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
        state.lastDay = in.Read<std::int64_t>();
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

double MemoryModel::RecallNow(HandKind kind, std::int64_t nowMs) const
{
    const MemoryState &state = State(kind);
    if (!state.seen)
        return 0;
    const std::int64_t elapsedMs = std::max<std::int64_t>(0, nowMs - state.lastMs);
    return m_fsrs.Retrievability(double(elapsedMs) / double(Fsrs::MsPerDay), state.stability);
}

std::optional<std::int64_t> MemoryModel::DueAtMs(HandKind kind) const
{
    const MemoryState &state = State(kind);
    if (!state.seen)
        return std::nullopt;
    return state.lastMs + std::int64_t(std::llround(m_fsrs.Interval(0.9, state.stability) * double(Fsrs::MsPerDay)));
}

} // namespace tarvik
