/*
 * Rewrites the cells of a chart, where a cell holds one share per answer for one combination, and
 * sums up what is dealt or answered. The two edits that set an answer's share copy a cell, fit the
 * remaining answers into what is left through ScaleTo and write it back, so the cell adds up to
 * FullShare again. Whether a combination is dealt is a separate yes or no, read and set through
 * its own calls. An answer number the chart does not know is refused before anything changes.
 */
#include "forms/ChartEdits.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarvik {

namespace {

// Scales the values at `places` to add up to `total`, keeping their
// proportions; the units lost to rounding go to the largest remainders, so the
// sum is exact.
void ScaleTo(std::vector<Share> &values, const std::vector<std::size_t> &places, long total)
{
    long before = 0;
    for (std::size_t place : places)
        before += values[place];
    // With nothing to scale there are no proportions to keep, and the division below would be by
    // zero; the values stay as they are.
    if (before == 0 || places.empty())
        return;
    struct Part {
        std::size_t place;
        long remainder;
    };
    std::vector<Part> parts;
    long given = 0;
    for (std::size_t place : places) {
        const long scaled = long(values[place]) * total;
        values[place] = Share(scaled / before);
        given += values[place];
        parts.push_back({place, scaled % before});
    }
    // Three values of 1 scaled to 100 get 33 each with a remainder of 1, so one unit is missing.
    // The stable sort leaves ties in order, and the first value becomes 34.
    std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.remainder > b.remainder; });
    for (std::size_t i = 0; given < total; ++i, ++given)
        ++values[parts[i % parts.size()].place];
}

std::vector<Share> CellOf(const HandChart &chart, Combo combo)
{
    const std::span<const Share> cell = chart.Cell(combo);
    return {cell.begin(), cell.end()};
}

} // namespace

void PaintKinds(HandChart &chart, std::span<const HandKind> kinds, int answer)
{
    if (!chart.IsAnswer(answer))
        return;
    for (HandKind kind : kinds)
        chart.SetAnswer(kind, answer);
}

bool SetFrequency(HandChart &chart, std::span<const HandKind> kinds, int answer, Share share)
{
    if (!chart.IsAnswer(answer))
        return false;
    share = std::min(share, FullShare);
    // The work goes into a copy that replaces the chart only at the end, so a refusal halfway
    // through the kinds leaves no half-made edit.
    HandChart edited = chart;
    for (HandKind kind : kinds) {
        for (Combo combo : CombosOf(kind)) {
            std::vector<Share> cell = CellOf(edited, combo);
            std::vector<std::size_t> others;
            long otherTotal = 0;
            for (std::size_t i = 0; i < cell.size(); ++i)
                if (int(i) != answer && cell[i] > 0) {
                    others.push_back(i);
                    otherTotal += cell[i];
                }
            const long rest = long(FullShare) - share;
            cell[std::size_t(answer)] = share;
            // In percent, a cell of 60, 40 and 0 whose third answer is set to 50 has a rest of 50,
            // shared as 30 and 20.
            if (otherTotal > 0) {
                ScaleTo(cell, others, rest);
            } else if (rest > 0) {
                if (answer == chart.DefaultAnswer())
                    return false;
                cell[std::size_t(chart.DefaultAnswer())] = Share(rest);
            }
            edited.SetCell(combo, cell);
        }
    }
    chart = std::move(edited);
    return true;
}

bool SetAnswerRange(HandChart &chart, int answer, const WeightedRange &range)
{
    if (!chart.IsAnswer(answer) || answer == chart.DefaultAnswer())
        return false;
    // The default answer stays out of the others because its share is worked out last, from what
    // remains.
    const auto fallback = std::size_t(chart.DefaultAnswer());
    for (int id = 0; id < Combo::Count; ++id) {
        const Combo combo(id);
        std::vector<Share> cell = CellOf(chart, combo);
        const Share weight = std::min(range.Weight(combo), FullShare);
        std::vector<std::size_t> others;
        long otherTotal = 0;
        for (std::size_t i = 0; i < cell.size(); ++i)
            if (int(i) != answer && i != fallback && cell[i] > 0) {
                others.push_back(i);
                otherTotal += cell[i];
            }
        const long room = long(FullShare) - weight;
        // In percent, with another answer at 80, a weight of 10 leaves room for 90: the 80 stays
        // and the default answer gets 10. A weight of 50 leaves room for 50, so the 80 shrinks to
        // 50 and the default answer gets 0.
        if (otherTotal > room) {
            ScaleTo(cell, others, room);
            otherTotal = room;
        }
        cell[std::size_t(answer)] = weight;
        cell[fallback] = Share(room - otherTotal);
        chart.SetCell(combo, cell);
    }
    return true;
}

WeightedRange DealtRange(const HandChart &chart)
{
    WeightedRange range;
    for (int id = 0; id < Combo::Count; ++id)
        range.SetWeight(Combo(id), chart.Deals(Combo(id)) ? FullShare : 0);
    return range;
}

void SetDealtRange(HandChart &chart, const WeightedRange &range)
{
    // The weight acts only as a switch: a combination of partial weight is dealt like a full one,
    // and DealtRange gives it back as FullShare.
    for (int id = 0; id < Combo::Count; ++id)
        chart.SetDealt(Combo(id), range.Weight(Combo(id)) > 0);
}

void SetDealtKinds(HandChart &chart, std::span<const HandKind> kinds, bool dealt)
{
    for (HandKind kind : kinds)
        for (Combo combo : CombosOf(kind))
            chart.SetDealt(combo, dealt);
}

double DealtShare(const HandChart &chart, HandKind kind)
{
    const std::span<const Combo> combos = CombosOf(kind);
    const auto dealt = std::count_if(combos.begin(), combos.end(), [&](Combo c) { return chart.Deals(c); });
    return double(dealt) / double(combos.size());
}

AnswerCount CountAnswer(const HandChart &chart, int answer)
{
    AnswerCount count;
    if (!chart.IsAnswer(answer))
        return count;
    // Shares are summed as whole numbers and divided once at the end, so no rounding builds up; 12
    // combinations at half a share count as 6.
    long all = 0;
    long dealt = 0;
    for (int id = 0; id < Combo::Count; ++id) {
        const Share share = chart.ShareOf(Combo(id), answer);
        all += share;
        if (chart.Deals(Combo(id)))
            dealt += share;
    }
    count.combos = double(all) / FullShare;
    count.dealtCombos = double(dealt) / FullShare;
    return count;
}

} // namespace tarvik
