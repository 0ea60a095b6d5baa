#include "trainer/RangeNotation.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <variant>

namespace tarvik {

namespace {

constexpr std::size_t kMaxFaultBytes = 80;

// Rows of the hand grid: the Ace 0, the two 12.
int RankRow(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    const std::size_t row = RankLetters.find(c);
    return row == std::string_view::npos ? -1 : int(row);
}

int SuitOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    const std::size_t suit = SuitLetters.find(c);
    return suit == std::string_view::npos ? -1 : int(suit);
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsWordChar(char c) { return IsLower(c) || IsUpper(c) || IsDigit(c) || c == '.' || c == '+'; }

bool IsNumberWord(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), IsDigit) &&
           std::all_of(word.begin(), word.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

// A weight of at most 1, or of at most 100 as a percentage, in Shares,
// rounded half up at the fifth decimal of the fraction.
std::variant<Share, RangeProblemKind> ParseWeight(std::string_view word, bool percent)
{
    const std::size_t dot = word.find('.');
    const std::string_view whole = word.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : word.substr(dot + 1);
    const auto digits = [](std::string_view part) { return std::all_of(part.begin(), part.end(), IsDigit); };
    if (whole.size() + fraction.size() == 0 || !digits(whole) || !digits(fraction))
        return RangeProblemKind::BadWeight;
    const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    const int limit = percent ? 100 : 1;
    if (significant.size() > 3)
        return RangeProblemKind::WeightAboveOne;
    int value = 0;
    for (char c : significant)
        value = value * 10 + (c - '0');
    const bool fractionAboveZero = fraction.find_first_not_of('0') != std::string_view::npos;
    if (value > limit || (value == limit && fractionAboveZero))
        return RangeProblemKind::WeightAboveOne;
    const std::size_t places = percent ? 2 : 4;
    int units = value;
    for (std::size_t i = 0; i < places; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > places && fraction[places] >= '5')
        ++units;
    return Share(units);
}

enum class Shape { Pair, Suited, Offsuit, Both, Combo };

// One hand word: "AKs", "TT+", "KQ", "AhKh", "8s8h+".
struct HandWord {
    Shape shape = Shape::Pair;
    int high = 0; // rank rows, high <= low
    int low = 0;
    int highSuit = 0; // of combinations only
    int lowSuit = 0;
    bool plus = false;
    bool lowFirst = false;
    bool letterCase = false;
};

std::variant<HandWord, RangeProblemKind> ReadHandWord(std::string_view word)
{
    HandWord hand;
    if (!word.empty() && word.back() == '+') {
        hand.plus = true;
        word.remove_suffix(1);
    }
    if (word.size() < 2 || word.size() > 4)
        return RangeProblemKind::NotAHand;
    const auto rankCaseOk = [](char c) { return !IsLower(c); };
    if (word.size() == 4) {
        const int r1 = RankRow(word[0]);
        const int s1 = SuitOf(word[1]);
        const int r2 = RankRow(word[2]);
        const int s2 = SuitOf(word[3]);
        if (r1 < 0 || s1 < 0 || r2 < 0 || s2 < 0)
            return RangeProblemKind::NotAHand;
        if (r1 == r2 && s1 == s2)
            return RangeProblemKind::SameCard;
        hand.shape = Shape::Combo;
        hand.letterCase = !rankCaseOk(word[0]) || !rankCaseOk(word[2]) || !IsLower(word[1]) || !IsLower(word[3]);
        // The higher card first, as a combination's own text has it.
        const bool swap = 4 * r1 + s1 > 4 * r2 + s2;
        hand.high = swap ? r2 : r1;
        hand.highSuit = swap ? s2 : s1;
        hand.low = swap ? r1 : r2;
        hand.lowSuit = swap ? s1 : s2;
        return hand;
    }
    int r1 = RankRow(word[0]);
    int r2 = RankRow(word[1]);
    if (r1 < 0 || r2 < 0)
        return RangeProblemKind::NotAHand;
    hand.letterCase = !rankCaseOk(word[0]) || !rankCaseOk(word[1]);
    if (word.size() == 3) {
        const char suffix = word[2];
        if (suffix != 's' && suffix != 'S' && suffix != 'o' && suffix != 'O')
            return RangeProblemKind::NotAHand;
        if (r1 == r2)
            return RangeProblemKind::SuitedPair;
        hand.letterCase = hand.letterCase || IsUpper(suffix);
        hand.shape = suffix == 's' || suffix == 'S' ? Shape::Suited : Shape::Offsuit;
    } else {
        hand.shape = r1 == r2 ? Shape::Pair : Shape::Both;
    }
    if (r1 > r2) {
        std::swap(r1, r2);
        hand.lowFirst = true;
    }
    hand.high = r1;
    hand.low = r2;
    return hand;
}

bool LooksLikeHand(std::string_view word)
{
    return std::holds_alternative<HandWord>(ReadHandWord(word));
}

class RangeParser {
public:
    explicit RangeParser(std::string_view text) : m_text(text) {}

    RangeParse Run()
    {
        if (m_text.size() > MaxRangeTextLength) {
            const int column = ColumnOf(MaxRangeTextLength);
            m_error = RangeProblem{RangeProblemKind::TooLong, column,
                                   std::string(Text(m_columnOffset, CharacterLength(m_columnOffset)))};
            return Result();
        }
        for (;;) {
            while (m_pos < m_text.size() && (IsSpace(m_text[m_pos]) || m_text[m_pos] == ','))
                ++m_pos;
            if (m_pos == m_text.size())
                break;
            const char c = m_text[m_pos];
            if (c == '[')
                ReadTag();
            else if (IsWordChar(c))
                ReadElement();
            else if (c == '-' || c == ':' || c == ']')
                Fail(RangeProblemKind::Unexpected, m_pos, 1);
            else
                Fail(RangeProblemKind::UnknownCharacter, m_pos, CharacterLength(m_pos));
            if (m_error)
                return Result();
        }
        if (m_group)
            Fail(RangeProblemKind::UnclosedGroup, m_group->at, m_group->length);
        return Result();
    }

private:
    struct Group {
        Share weight;
        std::size_t at;
        std::size_t length;
    };
    struct Word {
        std::size_t at;
        std::size_t length;
    };

    RangeParse Result()
    {
        RangeParse parse;
        parse.warnings = std::move(m_warnings);
        parse.error = std::move(m_error);
        if (!parse.error)
            parse.range = m_range;
        return parse;
    }

    std::string_view Text(std::size_t at, std::size_t length) const { return m_text.substr(at, length); }
    std::string_view Text(Word word) const { return Text(word.at, word.length); }

    // The 1-based character column of the character at (or around) a byte
    // offset; a byte that is no part of a UTF-8 character counts as one.
    // Problems come mostly in order, so counting goes on from the last one.
    int ColumnOf(std::size_t offset)
    {
        if (offset < m_columnOffset) {
            m_columnOffset = 0;
            m_column = 1;
        }
        while (m_columnOffset < offset) {
            const std::size_t next = m_columnOffset + CharacterLength(m_columnOffset);
            if (next > offset)
                break;
            m_columnOffset = next;
            ++m_column;
        }
        return m_column;
    }

    // Bytes of the UTF-8 character at an offset: 1 for a stray byte.
    std::size_t CharacterLength(std::size_t at) const
    {
        const auto byte = static_cast<unsigned char>(m_text[at]);
        const std::size_t length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : 1;
        if (at + length > m_text.size())
            return 1;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(m_text[at + i]) & 0xC0) != 0x80)
                return 1;
        return length;
    }

    RangeProblem Problem(RangeProblemKind kind, std::size_t at, std::size_t length)
    {
        // A word can run on for the whole text: keep its start, whole characters.
        if (length > kMaxFaultBytes) {
            length = kMaxFaultBytes;
            while (length > 0 && (static_cast<unsigned char>(m_text[at + length]) & 0xC0) == 0x80)
                --length;
        }
        return {kind, ColumnOf(at), std::string(Text(at, length))};
    }
    void Fail(RangeProblemKind kind, std::size_t at, std::size_t length) { m_error = Problem(kind, at, length); }
    void Warn(RangeProblemKind kind, std::size_t at, std::size_t length)
    {
        m_warnings.push_back(Problem(kind, at, length));
    }

    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }
    bool At(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    Word ReadWord()
    {
        const std::size_t at = m_pos;
        while (m_pos < m_text.size() && IsWordChar(m_text[m_pos]))
            ++m_pos;
        return {at, m_pos - at};
    }

    // "[25]", "[25%]", "[/25]": a group's start or end, weighed in percent.
    void ReadTag()
    {
        const std::size_t at = m_pos;
        std::size_t end = at + 1;
        while (end < m_text.size() && m_text[end] != ']' && m_text[end] != '[' && m_text[end] != ',' &&
               m_text[end] != '\n')
            ++end;
        if (end == m_text.size() || m_text[end] != ']') {
            Fail(RangeProblemKind::BadGroupTag, at, end - at);
            return;
        }
        const std::size_t length = end + 1 - at;
        std::string_view inside = Text(at + 1, end - at - 1);
        const auto trim = [](std::string_view &s) {
            while (!s.empty() && IsSpace(s.front()))
                s.remove_prefix(1);
            while (!s.empty() && IsSpace(s.back()))
                s.remove_suffix(1);
        };
        trim(inside);
        const bool closing = !inside.empty() && inside.front() == '/';
        if (closing)
            inside.remove_prefix(1);
        if (!inside.empty() && inside.back() == '%')
            inside.remove_suffix(1);
        trim(inside);
        if (inside.empty()) {
            Fail(RangeProblemKind::BadGroupTag, at, length);
            return;
        }
        const auto weight = ParseWeight(inside, true);
        if (const auto *problem = std::get_if<RangeProblemKind>(&weight)) {
            Fail(*problem, at, length);
            return;
        }
        const Share share = std::get<Share>(weight);
        if (closing) {
            if (!m_group)
                Fail(RangeProblemKind::UnopenedGroupEnd, at, length);
            else if (m_group->weight != share)
                Fail(RangeProblemKind::GroupEndMismatch, at, length);
            else
                m_group.reset();
        } else if (m_group) {
            Fail(RangeProblemKind::NestedGroup, at, length);
        } else {
            m_group = Group{share, at, length};
        }
        m_pos = end + 1;
    }

    // A hand or a run, with its weight if it has one; or an Equilab
    // percentage before a colon.
    void ReadElement()
    {
        const Word first = ReadWord();
        const auto firstHand = ReadHandWord(Text(first));
        SkipSpace();
        if (At(':')) {
            ReadAfterColon(first, firstHand);
            return;
        }
        if (const auto *problem = std::get_if<RangeProblemKind>(&firstHand)) {
            Fail(*problem, first.at, first.length);
            return;
        }
        const HandWord &high = std::get<HandWord>(firstHand);
        if (!At('-')) {
            NoteWord(first, high);
            m_item.clear();
            ExpandSingle(high, first);
            Apply(first.at, first.length, std::nullopt);
            return;
        }
        const std::size_t dash = m_pos++;
        SkipSpace();
        if (m_pos == m_text.size() || !IsWordChar(m_text[m_pos])) {
            Fail(RangeProblemKind::Unexpected, dash, 1);
            return;
        }
        const Word second = ReadWord();
        const auto secondHand = ReadHandWord(Text(second));
        if (const auto *problem = std::get_if<RangeProblemKind>(&secondHand)) {
            Fail(*problem, second.at, second.length);
            return;
        }
        const HandWord &low = std::get<HandWord>(secondHand);
        const std::size_t runLength = second.at + second.length - first.at;
        NoteWord(first, high);
        NoteWord(second, low);
        m_item.clear();
        if (!ExpandRun(high, low, first.at, runLength))
            return;
        std::optional<Share> weight;
        const std::size_t beforeWeight = m_pos;
        SkipSpace();
        if (At(':')) {
            const std::size_t colon = m_pos++;
            SkipSpace();
            const Word number = ReadWord();
            if (!IsNumberWord(Text(number)) || LooksLikeHand(Text(number))) {
                Fail(RangeProblemKind::MissingWeight, number.length ? number.at : colon, number.length ? number.length : 1);
                return;
            }
            const auto parsed = ParseWeight(Text(number), false);
            if (const auto *problem = std::get_if<RangeProblemKind>(&parsed)) {
                Fail(*problem, number.at, number.length);
                return;
            }
            weight = std::get<Share>(parsed);
        } else {
            m_pos = beforeWeight;
        }
        Apply(first.at, m_pos - first.at, weight);
    }

    // "AKs:0.25" is a weighed hand and "75: AKs" a percentage for what
    // follows; "75:0.5" the hand 75 weighed by a half, since a weight after
    // the colon is a number that names no hand.
    void ReadAfterColon(Word first, const std::variant<HandWord, RangeProblemKind> &firstHand)
    {
        const std::size_t colon = m_pos++;
        SkipSpace();
        const std::size_t afterColon = m_pos;
        const Word second = ReadWord();
        const std::string_view secondText = Text(second);
        const bool weightFollows = IsNumberWord(secondText) && !LooksLikeHand(secondText);
        const auto *hand = std::get_if<HandWord>(&firstHand);
        if (hand && weightFollows) {
            const auto parsed = ParseWeight(secondText, false);
            if (const auto *problem = std::get_if<RangeProblemKind>(&parsed)) {
                Fail(*problem, second.at, second.length);
                return;
            }
            NoteWord(first, *hand);
            m_item.clear();
            ExpandSingle(*hand, first);
            Apply(first.at, m_pos - first.at, std::get<Share>(parsed));
            return;
        }
        if (IsNumberWord(Text(first))) {
            const auto parsed = ParseWeight(Text(first), true);
            if (const auto *problem = std::get_if<RangeProblemKind>(&parsed)) {
                Fail(*problem, first.at, first.length);
                return;
            }
            m_prefix = std::get<Share>(parsed);
            m_pos = afterColon;
            return;
        }
        if (!hand) {
            Fail(std::get<RangeProblemKind>(firstHand), first.at, first.length);
            return;
        }
        Fail(RangeProblemKind::MissingWeight, second.length ? second.at : colon, second.length ? second.length : 1);
    }

    void NoteWord(Word word, const HandWord &hand)
    {
        if (hand.lowFirst)
            Warn(RangeProblemKind::LowRankFirst, word.at, word.length);
        if (hand.letterCase)
            Warn(RangeProblemKind::LetterCase, word.at, word.length);
    }

    void AddKind(Shape shape, int high, int low)
    {
        const auto add = [this](HandKind kind) {
            for (Combo combo : CombosOf(kind))
                m_item.push_back(combo);
        };
        if (shape == Shape::Pair)
            add(HandKind::AtCell(high, high));
        if (shape == Shape::Suited || shape == Shape::Both)
            add(HandKind::AtCell(high, low));
        if (shape == Shape::Offsuit || shape == Shape::Both)
            add(HandKind::AtCell(low, high));
    }

    void ExpandSingle(const HandWord &hand, Word word)
    {
        const bool pair = hand.high == hand.low;
        if (hand.plus && !pair && hand.low == hand.high + 1 && hand.high > 0)
            Warn(RangeProblemKind::ConnectorPlus, word.at, word.length);
        if (hand.shape == Shape::Combo) {
            // The suits stay; the ranks rise as the kinds' would.
            const int lowest = hand.plus ? (pair ? 0 : hand.high + 1) : hand.low;
            for (int row = hand.low; row >= lowest; --row) {
                const int highCard = 4 * (pair ? row : hand.high) + hand.highSuit;
                m_item.push_back(Combo::OfIndices(highCard, 4 * row + hand.lowSuit));
            }
            return;
        }
        if (!hand.plus) {
            AddKind(hand.shape, hand.high, hand.low);
        } else if (pair) {
            for (int row = hand.low; row >= 0; --row)
                AddKind(hand.shape, row, row);
        } else {
            for (int row = hand.low; row > hand.high; --row)
                AddKind(hand.shape, hand.high, row);
        }
    }

    bool ExpandRun(const HandWord &top, const HandWord &bottom, std::size_t at, std::size_t length)
    {
        if (top.shape == Shape::Combo || bottom.shape == Shape::Combo) {
            Fail(RangeProblemKind::ComboRun, at, length);
            return false;
        }
        if (top.plus || bottom.plus || top.shape != bottom.shape) {
            Fail(RangeProblemKind::MismatchedRun, at, length);
            return false;
        }
        const int highSteps = bottom.high - top.high;
        const int lowSteps = bottom.low - top.low;
        if (top.shape != Shape::Pair && highSteps != 0 && highSteps != lowSteps) {
            Fail(RangeProblemKind::UnevenRun, at, length);
            return false;
        }
        if (lowSteps < 0) {
            Fail(RangeProblemKind::ReversedRun, at, length);
            return false;
        }
        for (int step = 0; step <= lowSteps; ++step) {
            const int low = top.low + step;
            const int high = top.shape == Shape::Pair ? low : highSteps == 0 ? top.high : top.high + step;
            AddKind(top.shape, high, low);
        }
        return true;
    }

    // Gives the item's combinations their weight: the item's own, else the
    // group's around it, else the last percentage before it, else whole.
    void Apply(std::size_t at, std::size_t length, std::optional<Share> own)
    {
        const Share weight = own ? *own : m_group ? m_group->weight : m_prefix ? *m_prefix : FullShare;
        bool repeated = false;
        for (Combo combo : m_item) {
            const std::size_t id = std::size_t(combo.Id());
            if (m_given.test(id) && m_range.Weight(combo) != weight)
                repeated = true;
            m_given.set(id);
            m_range.SetWeight(combo, weight);
        }
        if (repeated)
            Warn(RangeProblemKind::RepeatedHand, at, length);
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_columnOffset = 0;
    int m_column = 1;
    WeightedRange m_range;
    std::bitset<Combo::Count> m_given;
    std::optional<Share> m_prefix;
    std::optional<Group> m_group;
    std::vector<Combo> m_item;
    std::vector<RangeProblem> m_warnings;
    std::optional<RangeProblem> m_error;
};

// ---- Writing ----

char Rank(int row) { return RankLetters[std::size_t(row)]; }

// Consecutive rows [first, last] in a mask of rows.
std::vector<std::pair<int, int>> Runs(unsigned mask)
{
    std::vector<std::pair<int, int>> runs;
    for (int row = 0; row < 13; ++row) {
        if (!(mask >> row & 1u))
            continue;
        const int first = row;
        while (row + 1 < 13 && (mask >> (row + 1) & 1u))
            ++row;
        runs.emplace_back(first, row);
    }
    return runs;
}

std::string KindRun(int high, std::pair<int, int> lows, std::string_view suffix)
{
    const auto name = [&](int low) { return std::string{Rank(high), Rank(low)} + std::string(suffix); };
    if (lows.first == lows.second)
        return name(lows.first);
    if (lows.first == high + 1)
        return name(lows.second) + "+";
    return name(lows.first) + "-" + name(lows.second);
}

// Emits the items of one weight's combinations (in order of id), in the usual
// order: pairs, then suited kinds (and those of both shapes), then offsuit,
// then single combinations.
template <typename Emit>
void GroupItems(std::span<const Combo> combos, Emit &&emit)
{
    // Only whole kinds go into runs; most groups of a finely weighed range
    // hold a few combinations and no whole kind at all.
    std::array<unsigned char, HandKind::Count> count{};
    const auto whole = [](HandKind kind) { return kind.IsPair() ? 6 : kind.IsSuited() ? 4 : 12; };
    const auto full = [&](HandKind kind) { return count[std::size_t(kind.Id())] == whole(kind); };
    unsigned pairs = 0;
    std::array<unsigned, 13> suited{};
    std::array<unsigned, 13> offsuit{};
    bool anyWhole = false;
    for (Combo combo : combos) {
        const HandKind kind = combo.Kind();
        if (++count[std::size_t(kind.Id())] != whole(kind))
            continue;
        anyWhole = true;
        const int high = std::min(kind.Row(), kind.Column());
        const int low = std::max(kind.Row(), kind.Column());
        if (kind.IsPair())
            pairs |= 1u << high;
        else
            (kind.IsSuited() ? suited : offsuit)[std::size_t(high)] |= 1u << low;
    }
    if (!anyWhole) {
        for (Combo combo : combos)
            emit(combo.Text());
        return;
    }
    for (auto [first, last] : Runs(pairs)) {
        const std::string top(2, Rank(first));
        const std::string bottom(2, Rank(last));
        emit(first == last ? top : first == 0 ? bottom + "+" : top + "-" + bottom);
    }
    std::array<std::vector<std::pair<int, int>>, 13> offsuitLeft;
    for (int high = 0; high < 13; ++high) {
        auto &left = offsuitLeft[std::size_t(high)];
        left = Runs(offsuit[std::size_t(high)]);
        for (auto run : Runs(suited[std::size_t(high)])) {
            const auto same = std::find(left.begin(), left.end(), run);
            const bool both = same != left.end();
            if (both)
                left.erase(same);
            emit(KindRun(high, run, both ? "" : "s"));
        }
    }
    for (int high = 0; high < 13; ++high)
        for (auto run : offsuitLeft[std::size_t(high)])
            emit(KindRun(high, run, "o"));
    for (Combo combo : combos)
        if (!full(combo.Kind()))
            emit(combo.Text());
}

std::string WithoutTrailingZeros(int whole, int part, int places)
{
    std::string text = std::to_string(whole);
    if (part == 0)
        return text;
    std::string digits = std::to_string(part);
    digits.insert(0, std::size_t(places) - digits.size(), '0');
    while (digits.back() == '0')
        digits.pop_back();
    return text + "." + digits;
}

} // namespace

bool IsError(RangeProblemKind kind)
{
    return kind < RangeProblemKind::ConnectorPlus;
}

std::string_view RangeProblemCode(RangeProblemKind kind)
{
    switch (kind) {
    case RangeProblemKind::UnknownCharacter: return "unknown-character";
    case RangeProblemKind::NotAHand: return "not-a-hand";
    case RangeProblemKind::SuitedPair: return "suited-pair";
    case RangeProblemKind::SameCard: return "same-card";
    case RangeProblemKind::ReversedRun: return "reversed-run";
    case RangeProblemKind::MismatchedRun: return "mismatched-run";
    case RangeProblemKind::UnevenRun: return "uneven-run";
    case RangeProblemKind::ComboRun: return "combo-run";
    case RangeProblemKind::Unexpected: return "unexpected";
    case RangeProblemKind::MissingWeight: return "missing-weight";
    case RangeProblemKind::BadWeight: return "bad-weight";
    case RangeProblemKind::WeightAboveOne: return "weight-above-one";
    case RangeProblemKind::BadGroupTag: return "bad-group-tag";
    case RangeProblemKind::NestedGroup: return "nested-group";
    case RangeProblemKind::UnopenedGroupEnd: return "unopened-group-end";
    case RangeProblemKind::GroupEndMismatch: return "group-end-mismatch";
    case RangeProblemKind::UnclosedGroup: return "unclosed-group";
    case RangeProblemKind::TooLong: return "too-long";
    case RangeProblemKind::ConnectorPlus: return "connector-plus";
    case RangeProblemKind::RepeatedHand: return "repeated-hand";
    case RangeProblemKind::LowRankFirst: return "low-rank-first";
    case RangeProblemKind::LetterCase: return "letter-case";
    }
    return "unknown";
}

RangeParse ParseRange(std::string_view text)
{
    return RangeParser(text).Run();
}

std::string ShareAsFraction(Share share)
{
    return WithoutTrailingZeros(share / FullShare, share % FullShare, 4);
}

std::string ShareAsPercent(Share share)
{
    return WithoutTrailingZeros(share / 100, share % 100, 2);
}

std::optional<std::string> WriteRange(const WeightedRange &range, RangeDialect dialect)
{
    // The combinations by weight, the heaviest first, each weight's in order
    // of id: one group a weight.
    std::array<std::pair<Share, Combo>, Combo::Count> byWeight;
    std::size_t count = 0;
    for (int id = 0; id < Combo::Count; ++id)
        if (const Share weight = range.Weight(Combo(id)); weight > 0)
            byWeight[count++] = {weight, Combo(id)};
    std::sort(byWeight.begin(), byWeight.begin() + std::ptrdiff_t(count), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (dialect == RangeDialect::Plain && count > 0 && byWeight[count - 1].first != FullShare)
        return std::nullopt;

    const std::string_view separator = dialect == RangeDialect::Solver ? "," : ", ";
    std::string text;
    text.reserve(count * 12);
    std::vector<Combo> group;
    for (std::size_t start = 0; start < count;) {
        const Share weight = byWeight[start].first;
        group.clear();
        std::size_t end = start;
        for (; end < count && byWeight[end].first == weight; ++end)
            group.push_back(byWeight[end].second);
        start = end;

        const bool whole = weight == FullShare;
        const std::string percent = ShareAsPercent(weight);
        std::string suffix;
        if (dialect == RangeDialect::Solver && !whole)
            suffix.append(":").append(ShareAsFraction(weight));
        if (!text.empty())
            text += separator;
        if (dialect == RangeDialect::Equilab)
            text += percent + ": ";
        if (dialect == RangeDialect::Flopzilla && !whole)
            text += "[" + percent + "]";
        bool first = true;
        GroupItems(group, [&](const std::string &item) {
            if (!first)
                text += separator;
            first = false;
            text += item;
            text += suffix;
        });
        if (dialect == RangeDialect::Flopzilla && !whole)
            text += "[/" + percent + "]";
    }
    return text;
}

} // namespace tarvik
