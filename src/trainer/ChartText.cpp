#include "trainer/ChartText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvik {

namespace {

constexpr std::string_view kHeader = "tarvik-chart";
constexpr std::size_t kMaxFaultBytes = 80;

// The length of the strict UTF-8 sequence at `at` and its code point; 0 when
// the bytes there are not one (a stray byte, an overlong form, a surrogate).
std::size_t Utf8Sequence(std::string_view s, std::size_t at, char32_t &code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return 0;
    return length;
}

// Characters that a name or label must not hold: they are invisible, break
// the line, or turn the writing direction so that text reads other than it
// is stored.
bool IsRefused(char32_t c, bool tabAllowed)
{
    if (c == '\t')
        return !tabAllowed;
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The 1-based column of a byte offset: a lead byte and its continuation
// bytes are one character, a stray byte one, as range notation counts.
int ColumnOf(std::string_view line, std::size_t offset)
{
    int column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++column) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= line.size() || (static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80)
                length = 1;
        i += length;
    }
    return column;
}

int CharacterCount(std::string_view text)
{
    return int(std::count_if(text.begin(), text.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The start of a text, cut before a character that would pass the limit.
std::string Clip(std::string_view text)
{
    if (text.size() <= kMaxFaultBytes)
        return std::string(text);
    std::size_t end = kMaxFaultBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Trims blanks, keeping where the rest starts.
struct Piece {
    std::string_view text;
    std::size_t offset; // in the line
};

Piece Trim(std::string_view text, std::size_t offset)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
        ++offset;
    }
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return {text, offset};
}

struct ValueFault {
    ChartProblemKind kind;
    std::size_t offset; // in the value
    std::size_t length;
};

// A name, scenario, id or label as a file can hold it and read it back.
std::optional<ValueFault> CheckValue(std::string_view value, int maxCharacters, bool mayBeEmpty, bool label)
{
    for (std::size_t i = 0; i < value.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(value, i, code);
        if (length == 0)
            return ValueFault{ChartProblemKind::InvalidUtf8, i, 1};
        if (IsRefused(code, false))
            return ValueFault{ChartProblemKind::ControlCharacter, i, length};
        if (label && code == '|')
            return ValueFault{ChartProblemKind::SeparatorInLabel, i, 1};
        i += length;
    }
    if (value.empty())
        return mayBeEmpty ? std::nullopt : std::optional(ValueFault{ChartProblemKind::EmptyValue, 0, 0});
    if (value.front() == ' ' || value.back() == ' ')
        return ValueFault{ChartProblemKind::SurroundingSpace, 0, value.size()};
    if (CharacterCount(value) > maxCharacters)
        return ValueFault{ChartProblemKind::TooLongValue, 0, value.size()};
    return std::nullopt;
}

// A key is one character that can be typed and seen, or none.
bool IsGoodKey(std::string_view key)
{
    if (key.empty())
        return true;
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(key, 0, code);
    return length == key.size() && !IsRefused(code, false) && code != ' ' && code != '|';
}

std::optional<std::uint32_t> ParseColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (!std::all_of(text.begin() + 1, text.end(), hex))
        return std::nullopt;
    std::uint32_t value = 0;
    std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    return value;
}

std::string ColourText(std::uint32_t colour)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "#000000";
    for (int i = 6; i >= 1; --i, colour >>= 4)
        text[std::size_t(i)] = hex[colour & 15];
    return text;
}

std::string RangeText(const WeightedRange &range)
{
    return range == WeightedRange::All() ? "all" : *WriteRange(range, RangeDialect::Solver);
}

class ChartReader {
public:
    ChartParse Run(std::string_view text)
    {
        if (text.size() > ChartLimits::MaxFileBytes) {
            ErrorAtByte(ChartProblemKind::FileTooLarge, text, 1, ChartLimits::MaxFileBytes);
            return Result();
        }
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        std::size_t start = 0;
        while (start < text.size() || m_lineNumber == 0) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++m_lineNumber;
            start = end + 1;
            if (!ReadLine(line))
                return Result();
            if (int(m_errors.size()) >= ChartLimits::MaxProblems) {
                m_errors.push_back({ChartProblemKind::TooManyProblems, m_lineNumber, 1, "", std::nullopt});
                return Result();
            }
        }
        Finish();
        return Result();
    }

private:
    struct Field {
        bool seen = false;
        int line = 0;
        std::string_view lineText;
        Piece value{};
    };
    struct AnswerLine {
        ChartAnswer answer;
        WeightedRange range;
        int line = 0;
        std::string_view lineText;
        Piece label{};
        Piece key{};
        Piece rangeText{};
    };

    ChartParse Result()
    {
        ChartParse parse;
        parse.errors = std::move(m_errors);
        parse.warnings = std::move(m_warnings);
        std::stable_sort(parse.errors.begin(), parse.errors.end(), [](const ChartProblem &a, const ChartProblem &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        if (parse.errors.empty())
            parse.chart = std::move(m_chart);
        return parse;
    }

    void Error(ChartProblemKind kind, int line, std::string_view lineText, std::size_t offset, std::string_view fault,
               std::optional<RangeProblemKind> range = std::nullopt)
    {
        m_errors.push_back({kind, line, ColumnOf(lineText, offset), Clip(fault), range});
    }
    void Error(ChartProblemKind kind, std::size_t offset, std::string_view fault)
    {
        Error(kind, m_lineNumber, m_line, offset, fault);
    }

    // A limit passed at byte `at` of a text whose first line is `firstLine`.
    void ErrorAtByte(ChartProblemKind kind, std::string_view text, int firstLine, std::size_t at)
    {
        const std::size_t newline = text.rfind('\n', at - 1);
        const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
        const int line = firstLine + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(lineStart), '\n'));
        while (at > lineStart && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            --at;
        char32_t code = 0;
        const std::size_t length = std::max<std::size_t>(1, Utf8Sequence(text, at, code));
        Error(kind, line, text.substr(lineStart), at - lineStart, text.substr(at, length));
    }

    // False when the rest of the file cannot be read as a chart at all.
    bool ReadLine(std::string_view line)
    {
        m_line = line;
        if (line.size() > ChartLimits::MaxLineBytes) {
            ErrorAtByte(ChartProblemKind::LineTooLong, line, m_lineNumber, ChartLimits::MaxLineBytes);
            return m_lineNumber > 1;
        }
        for (std::size_t i = 0; i < line.size();) {
            char32_t code = 0;
            const std::size_t length = Utf8Sequence(line, i, code);
            if (length == 0) {
                Error(ChartProblemKind::InvalidUtf8, i, line.substr(i, 1));
                return m_lineNumber > 1;
            }
            if (IsRefused(code, true)) {
                Error(ChartProblemKind::ControlCharacter, i, line.substr(i, length));
                return m_lineNumber > 1;
            }
            i += length;
        }
        if (m_lineNumber == 1)
            return ReadHeader(line);
        const Piece whole = Trim(line, 0);
        if (whole.text.empty() || whole.text.front() == '#')
            return true;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            Error(ChartProblemKind::NotAField, whole.offset, whole.text);
            return true;
        }
        const Piece name = Trim(line.substr(0, colon), 0);
        const Piece value = Trim(line.substr(colon + 1), colon + 1);
        if (name.text == "answer") {
            ReadAnswer(value);
            return true;
        }
        Field *field = name.text == "id"         ? &m_id
                       : name.text == "name"     ? &m_name
                       : name.text == "scenario" ? &m_scenario
                       : name.text == "dealt"    ? &m_dealt
                       : name.text == "versus"   ? &m_versus
                       : name.text == "default"  ? &m_default
                                                 : nullptr;
        if (!field) {
            Error(ChartProblemKind::UnknownField, name.offset, name.text);
            return true;
        }
        if (field->seen) {
            Error(ChartProblemKind::RepeatedField, name.offset, name.text);
            return true;
        }
        *field = {true, m_lineNumber, line, value};
        if (field == &m_id)
            CheckText(value, ChartLimits::MaxIdCharacters, false, false);
        else if (field == &m_name)
            CheckText(value, ChartLimits::MaxNameCharacters, false, false);
        else if (field == &m_scenario)
            CheckText(value, ChartLimits::MaxScenarioCharacters, true, false);
        else if (field == &m_default)
            CheckText(value, ChartLimits::MaxLabelCharacters, false, true);
        else if (field == &m_dealt)
            ReadDealt(value);
        else
            m_versusRange = ReadRange(value);
        return true;
    }

    bool ReadHeader(std::string_view line)
    {
        const std::string_view text = Trim(line, 0).text;
        int version = 0;
        const std::string_view number =
            text.size() > kHeader.size() + 1 && text.substr(0, kHeader.size()) == kHeader && text[kHeader.size()] == ' '
                ? text.substr(kHeader.size() + 1)
                : std::string_view();
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), version);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || version < 1) {
            Error(ChartProblemKind::NotAChart, 0, line);
            return false;
        }
        if (version > ChartFormatVersion) {
            Error(ChartProblemKind::NewerFormat, std::size_t(number.data() - line.data()), number);
            return false;
        }
        return true;
    }

    void CheckText(Piece value, int maxCharacters, bool mayBeEmpty, bool label)
    {
        if (const auto fault = CheckValue(value.text, maxCharacters, mayBeEmpty, label))
            Error(fault->kind, value.offset + fault->offset,
                  fault->length ? value.text.substr(fault->offset, fault->length) : value.text);
    }

    std::optional<WeightedRange> ReadRange(Piece value)
    {
        if (value.text == "all")
            return WeightedRange::All();
        RangeParse parse = ParseRange(value.text);
        const auto place = [&](const RangeProblem &problem, ChartProblemKind kind) {
            // The range is whole characters of a checked line: its columns add.
            return ChartProblem{kind, m_lineNumber, ColumnOf(m_line, value.offset) + problem.column - 1,
                                Clip(problem.text), problem.kind};
        };
        for (const RangeProblem &warning : parse.warnings)
            m_warnings.push_back(place(warning, ChartProblemKind::RangeWarning));
        if (parse.error)
            m_errors.push_back(place(*parse.error, ChartProblemKind::RangeError));
        return parse.range;
    }

    void ReadDealt(Piece value)
    {
        const std::optional<WeightedRange> range = ReadRange(value);
        if (!range)
            return;
        for (int id = 0; id < Combo::Count; ++id) {
            const Share weight = range->Weight(Combo(id));
            if (weight != 0 && weight != FullShare) {
                Error(ChartProblemKind::DealtWeight, value.offset, Combo(id).Text());
                return;
            }
        }
        m_dealtRange = *range;
    }

    void ReadAnswer(Piece value)
    {
        if (int(m_answers.size()) == ChartLimits::MaxAnswers) {
            if (!m_tooManyAnswers)
                Error(ChartProblemKind::TooManyAnswers, value.offset, value.text);
            m_tooManyAnswers = true;
            return;
        }
        std::array<Piece, 4> fields{};
        std::size_t from = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t bar = i + 1 < fields.size() ? value.text.find('|', from) : std::string_view::npos;
            const std::size_t end = bar == std::string_view::npos ? value.text.size() : bar;
            fields[i] = Trim(value.text.substr(from, end - from), value.offset + from);
            if (bar == std::string_view::npos) {
                for (std::size_t rest = i + 1; rest < fields.size(); ++rest)
                    fields[rest] = {std::string_view(), value.offset + value.text.size()};
                break;
            }
            from = bar + 1;
        }
        AnswerLine answer;
        answer.line = m_lineNumber;
        answer.lineText = m_line;
        answer.label = fields[0];
        answer.key = fields[1];
        answer.rangeText = fields[3];
        answer.answer.label = std::string(fields[0].text);
        answer.answer.key = std::string(fields[1].text);
        CheckText(fields[0], ChartLimits::MaxLabelCharacters, false, true);
        if (!IsGoodKey(fields[1].text))
            Error(ChartProblemKind::BadKey, fields[1].offset, fields[1].text);
        if (!fields[2].text.empty()) {
            answer.answer.color = ParseColour(fields[2].text);
            if (!answer.answer.color)
                Error(ChartProblemKind::BadColour, fields[2].offset, fields[2].text);
        }
        if (const auto range = ReadRange(fields[3]))
            answer.range = *range;
        m_answers.push_back(std::move(answer));
    }

    void Missing(const Field &field, std::string_view name)
    {
        if (!field.seen)
            m_errors.push_back({ChartProblemKind::MissingField, m_lineNumber + 1, 1, std::string(name), std::nullopt});
    }

    // What only the whole file tells: missing fields, answers against each
    // other, the default; then the chart, if nothing is wrong.
    void Finish()
    {
        Missing(m_id, "id");
        Missing(m_name, "name");
        Missing(m_default, "default");
        if (m_answers.empty())
            m_errors.push_back({ChartProblemKind::MissingField, m_lineNumber + 1, 1, "answer", std::nullopt});
        for (std::size_t i = 0; i < m_answers.size(); ++i) {
            const AnswerLine &a = m_answers[i];
            for (std::size_t j = 0; j < i; ++j) {
                if (m_answers[j].answer.label == a.answer.label) {
                    ErrorOnAnswer(ChartProblemKind::DuplicateLabel, a, a.label);
                    break;
                }
            }
            for (std::size_t j = 0; j < i && !a.answer.key.empty(); ++j) {
                if (m_answers[j].answer.key == a.answer.key) {
                    ErrorOnAnswer(ChartProblemKind::DuplicateKey, a, a.key);
                    break;
                }
            }
        }
        std::optional<std::size_t> defaultAnswer;
        for (std::size_t i = 0; i < m_answers.size() && m_default.seen; ++i)
            if (m_answers[i].answer.label == m_default.value.text && !defaultAnswer)
                defaultAnswer = i;
        if (m_default.seen && !defaultAnswer && !m_answers.empty())
            ErrorOnField(ChartProblemKind::UnknownDefault, m_default);
        if (defaultAnswer && !m_answers[*defaultAnswer].rangeText.text.empty())
            ErrorOnAnswer(ChartProblemKind::RangeOnDefault, m_answers[*defaultAnswer],
                          m_answers[*defaultAnswer].rangeText);
        if (!defaultAnswer)
            return;

        // Each combination's shares over the answers that name it; the
        // default answer has what is left.
        std::vector<Share> left(Combo::Count, FullShare);
        for (std::size_t i = 0; i < m_answers.size(); ++i) {
            const AnswerLine &a = m_answers[i];
            if (i == *defaultAnswer)
                continue;
            for (int id = 0; id < Combo::Count; ++id) {
                const Share weight = a.range.Weight(Combo(id));
                if (weight > left[std::size_t(id)]) {
                    m_errors.push_back({ChartProblemKind::SharesOverWhole, a.line,
                                        ColumnOf(a.lineText, a.rangeText.offset), Combo(id).Text(), std::nullopt});
                    break;
                }
                left[std::size_t(id)] = Share(left[std::size_t(id)] - weight);
            }
        }
        if (!m_errors.empty())
            return;
        std::vector<ChartAnswer> answers;
        for (const AnswerLine &a : m_answers)
            answers.push_back(a.answer);
        HandChart chart(std::string(m_id.value.text), std::string(m_name.value.text), std::move(answers),
                        int(*defaultAnswer));
        chart.SetScenario(std::string(m_scenario.value.text));
        std::vector<Share> cell(m_answers.size());
        for (int id = 0; id < Combo::Count; ++id) {
            const Combo combo(id);
            for (std::size_t i = 0; i < m_answers.size(); ++i)
                cell[i] = i == *defaultAnswer ? left[std::size_t(id)] : m_answers[i].range.Weight(combo);
            chart.SetCell(combo, cell);
            chart.SetDealt(combo, !m_dealt.seen || m_dealtRange.Weight(combo) == FullShare);
        }
        if (m_versus.seen)
            chart.SetVersusRange(m_versusRange);
        m_chart = std::move(chart);
    }

    // Problems found once every line is read, placed on the line kept with
    // the answer or field.
    void ErrorOnAnswer(ChartProblemKind kind, const AnswerLine &answer, Piece piece)
    {
        m_errors.push_back({kind, answer.line, ColumnOf(answer.lineText, piece.offset), Clip(piece.text), std::nullopt});
    }
    void ErrorOnField(ChartProblemKind kind, const Field &field)
    {
        m_errors.push_back(
            {kind, field.line, ColumnOf(field.lineText, field.value.offset), Clip(field.value.text), std::nullopt});
    }

    int m_lineNumber = 0;
    std::string_view m_line;
    Field m_id, m_name, m_scenario, m_dealt, m_versus, m_default;
    WeightedRange m_dealtRange;
    std::optional<WeightedRange> m_versusRange;
    std::vector<AnswerLine> m_answers;
    bool m_tooManyAnswers = false;
    std::optional<HandChart> m_chart;
    std::vector<ChartProblem> m_errors;
    std::vector<ChartProblem> m_warnings;
};

} // namespace

bool IsError(ChartProblemKind kind)
{
    return kind != ChartProblemKind::RangeWarning;
}

std::string_view ChartProblemCode(ChartProblemKind kind)
{
    switch (kind) {
    case ChartProblemKind::FileTooLarge: return "file-too-large";
    case ChartProblemKind::LineTooLong: return "line-too-long";
    case ChartProblemKind::InvalidUtf8: return "invalid-utf8";
    case ChartProblemKind::ControlCharacter: return "control-character";
    case ChartProblemKind::NotAChart: return "not-a-chart";
    case ChartProblemKind::NewerFormat: return "newer-format";
    case ChartProblemKind::NotAField: return "not-a-field";
    case ChartProblemKind::UnknownField: return "unknown-field";
    case ChartProblemKind::RepeatedField: return "repeated-field";
    case ChartProblemKind::MissingField: return "missing-field";
    case ChartProblemKind::EmptyValue: return "empty-value";
    case ChartProblemKind::TooLongValue: return "too-long-value";
    case ChartProblemKind::SurroundingSpace: return "surrounding-space";
    case ChartProblemKind::SeparatorInLabel: return "separator-in-label";
    case ChartProblemKind::TooManyAnswers: return "too-many-answers";
    case ChartProblemKind::DuplicateLabel: return "duplicate-label";
    case ChartProblemKind::BadKey: return "bad-key";
    case ChartProblemKind::DuplicateKey: return "duplicate-key";
    case ChartProblemKind::BadColour: return "bad-colour";
    case ChartProblemKind::UnknownDefault: return "unknown-default";
    case ChartProblemKind::RangeOnDefault: return "range-on-default";
    case ChartProblemKind::RangeError: return "range-error";
    case ChartProblemKind::SharesOverWhole: return "shares-over-whole";
    case ChartProblemKind::DealtWeight: return "dealt-weight";
    case ChartProblemKind::TooManyProblems: return "too-many-problems";
    case ChartProblemKind::RangeWarning: return "range-warning";
    }
    return "unknown";
}

ChartParse ParseChart(std::string_view text)
{
    return ChartReader().Run(text);
}

std::string WriteChart(const HandChart &chart)
{
    std::string text = std::string(kHeader) + " " + std::to_string(ChartFormatVersion) + "\n";
    text += "id: " + chart.Id() + "\n";
    text += "name: " + chart.Name() + "\n";
    if (!chart.Scenario().empty())
        text += "scenario: " + chart.Scenario() + "\n";
    WeightedRange dealt;
    for (int id = 0; id < Combo::Count; ++id)
        dealt.SetWeight(Combo(id), chart.Deals(Combo(id)) ? FullShare : 0);
    const std::string dealtText = RangeText(dealt);
    text += dealtText.empty() ? "dealt:\n" : "dealt: " + dealtText + "\n";
    if (chart.VersusRange()) {
        const std::string versus = RangeText(*chart.VersusRange());
        text += versus.empty() ? "versus:\n" : "versus: " + versus + "\n";
    }
    if (chart.IsAnswer(chart.DefaultAnswer()))
        text += "default: " + chart.Answer(chart.DefaultAnswer()).label + "\n";
    for (int i = 0; i < chart.AnswerCount(); ++i) {
        const ChartAnswer &answer = chart.Answer(i);
        const std::string fields[] = {
            answer.key,
            answer.color ? ColourText(*answer.color) : std::string(),
            i == chart.DefaultAnswer() ? std::string() : RangeText(chart.AnswerRange(i)),
        };
        std::size_t used = std::size(fields);
        while (used > 0 && fields[used - 1].empty())
            --used;
        text += "answer: " + answer.label;
        for (std::size_t f = 0; f < used; ++f)
            text += fields[f].empty() ? " |" : " | " + fields[f];
        text += "\n";
    }
    return text;
}

std::vector<ChartProblem> CheckChart(const HandChart &chart)
{
    std::vector<ChartProblem> problems;
    int line = 1;
    const auto check = [&](std::string_view prefix, std::string_view value, int maxCharacters, bool mayBeEmpty,
                           bool label) {
        if (const auto fault = CheckValue(value, maxCharacters, mayBeEmpty, label))
            problems.push_back({fault->kind, line, CharacterCount(prefix) + CharacterCount(value.substr(0, fault->offset)) + 1,
                                Clip(fault->length ? value.substr(fault->offset, fault->length) : value), std::nullopt});
    };
    ++line;
    check("id: ", chart.Id(), ChartLimits::MaxIdCharacters, false, false);
    ++line;
    check("name: ", chart.Name(), ChartLimits::MaxNameCharacters, false, false);
    if (!chart.Scenario().empty()) {
        ++line;
        check("scenario: ", chart.Scenario(), ChartLimits::MaxScenarioCharacters, true, false);
    }
    ++line; // dealt
    if (chart.VersusRange())
        ++line;
    ++line; // default
    if (chart.AnswerCount() == 0)
        problems.push_back({ChartProblemKind::MissingField, line + 1, 1, "answer", std::nullopt});
    for (int i = 0; i < chart.AnswerCount(); ++i) {
        ++line;
        const ChartAnswer &answer = chart.Answer(i);
        if (i == ChartLimits::MaxAnswers)
            problems.push_back({ChartProblemKind::TooManyAnswers, line, 9, Clip(answer.label), std::nullopt});
        check("answer: ", answer.label, ChartLimits::MaxLabelCharacters, false, true);
        const std::string keyPrefix = "answer: " + answer.label + " | ";
        if (!IsGoodKey(answer.key))
            problems.push_back({ChartProblemKind::BadKey, line, CharacterCount(keyPrefix) + 1, Clip(answer.key),
                                std::nullopt});
        if (answer.color && *answer.color > 0xFFFFFF)
            problems.push_back({ChartProblemKind::BadColour, line,
                                CharacterCount(keyPrefix) + CharacterCount(answer.key) + 4,
                                std::to_string(*answer.color), std::nullopt});
        const auto earlier = [&](auto same) {
            for (int j = 0; j < i; ++j)
                if (same(chart.Answer(j)))
                    return true;
            return false;
        };
        if (earlier([&](const ChartAnswer &other) { return other.label == answer.label; }))
            problems.push_back({ChartProblemKind::DuplicateLabel, line, 9, Clip(answer.label), std::nullopt});
        if (!answer.key.empty() && earlier([&](const ChartAnswer &other) { return other.key == answer.key; }))
            problems.push_back(
                {ChartProblemKind::DuplicateKey, line, CharacterCount(keyPrefix) + 1, Clip(answer.key), std::nullopt});
    }
    return problems;
}

} // namespace tarvik
