#include "trainer/BuiltInCharts.h"

#include <array>
#include <cstdint>

namespace tarvik::BuiltInCharts {

namespace {

// The group (1 to 8, 0 for none) of every kind. Rows and columns run A, K, Q,
// J, T, 9 ... 2. The diagonal holds the pairs; right of it, the suited kind
// reads along the row of its higher rank; left of it, the offsuit kind along
// the row of its lower rank: the cell of a kind is its HandKind id.
constexpr std::array<std::array<std::uint8_t, 13>, 13> kGroups = {{
    //A  K  Q  J  T  9  8  7  6  5  4  3  2
    {1, 1, 2, 2, 3, 5, 5, 5, 5, 5, 5, 5, 5}, // A
    {2, 1, 2, 3, 4, 6, 7, 7, 7, 7, 7, 7, 7}, // K
    {3, 4, 1, 3, 4, 5, 7, 0, 0, 0, 0, 0, 0}, // Q
    {4, 5, 5, 1, 3, 4, 6, 8, 0, 0, 0, 0, 0}, // J
    {6, 6, 6, 5, 2, 4, 5, 0, 0, 0, 0, 0, 0}, // T
    {8, 8, 8, 7, 7, 3, 4, 5, 8, 0, 0, 0, 0}, // 9
    {0, 0, 0, 8, 8, 7, 4, 5, 6, 8, 0, 0, 0}, // 8
    {0, 0, 0, 0, 0, 0, 8, 5, 5, 7, 8, 0, 0}, // 7
    {0, 0, 0, 0, 0, 0, 0, 8, 6, 5, 7, 0, 0}, // 6
    {0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 6, 8, 0}, // 5
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 7, 7, 8}, // 4
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8}, // 3
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, // 2
}};
constexpr int kGroupCount = 9;

HandChart MakeHandGroups()
{
    std::vector<ChartAnswer> answers;
    for (int group = 0; group < kGroupCount; ++group) {
        const std::string digit(1, char('0' + group));
        answers.push_back({digit, digit, std::nullopt});
    }
    HandChart chart(std::string(HandGroupsId), "Hand groups", std::move(answers), 0);
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        chart.SetAnswer(kind, kGroups[std::size_t(kind.Row())][std::size_t(kind.Column())]);
    }
    return chart;
}

} // namespace

const HandChart &HandGroups()
{
    static const HandChart chart = MakeHandGroups();
    return chart;
}

const HandChart *Find(std::string_view id)
{
    return id == HandGroupsId ? &HandGroups() : nullptr;
}

} // namespace tarvik::BuiltInCharts
