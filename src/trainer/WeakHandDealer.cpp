#include "trainer/WeakHandDealer.h"

#include "trainer/Random.h"

#include <algorithm>
#include <array>

namespace tarvik {

WeakHandDealer::KindSet WeakHandDealer::Candidates(const Filter &passes)
{
    KindSet candidates;
    for (int id = 0; id < HandKind::Count; ++id) {
        for (const OrderedHand &hand : HandKind(id).OrderedHands()) {
            if (passes(hand.first, hand.second)) {
                candidates.set(std::size_t(id));
                break;
            }
        }
    }
    return candidates;
}

std::optional<HandKind> WeakHandDealer::ChooseKind(const KindSet &candidates, std::optional<HandKind> previous,
                                                   std::int64_t nowMs) const
{
    KindSet pool = candidates;
    if (previous && pool.count() > 1)
        pool.reset(std::size_t(previous->Id()));
    if (pool.none())
        return std::nullopt;

    std::array<int, HandKind::Count> unseen{};
    int unseenCount = 0;
    for (int id = 0; id < HandKind::Count; ++id)
        if (pool.test(std::size_t(id)) && !m_memory.State(HandKind(id)).seen)
            unseen[std::size_t(unseenCount++)] = id;
    if (unseenCount > 0)
        return HandKind(unseen[std::size_t(Random(unseenCount))]);

    // Recall falls as elapsed time over stability grows, so the largest ratio
    // is the lowest recall, without a pow per kind. Ties go to the kind
    // answered longest ago, then to the lower id.
    int best = -1;
    double bestRatio = 0;
    std::int64_t bestLastMs = 0;
    for (int id = 0; id < HandKind::Count; ++id) {
        if (!pool.test(std::size_t(id)))
            continue;
        const MemoryState &state = m_memory.State(HandKind(id));
        const double ratio = double(std::max<std::int64_t>(0, nowMs - state.lastMs)) / state.stability;
        if (best < 0 || ratio > bestRatio || (ratio == bestRatio && state.lastMs < bestLastMs)) {
            best = id;
            bestRatio = ratio;
            bestLastMs = state.lastMs;
        }
    }
    return HandKind(best);
}

std::optional<OrderedHand> WeakHandDealer::Deal(const Filter &passes, std::optional<HandKind> previous,
                                                std::int64_t nowMs) const
{
    const std::optional<HandKind> kind = ChooseKind(Candidates(passes), previous, nowMs);
    if (!kind)
        return std::nullopt;
    std::array<OrderedHand, 24> passing{};
    int count = 0;
    for (const OrderedHand &hand : kind->OrderedHands())
        if (passes(hand.first, hand.second))
            passing[std::size_t(count++)] = hand;
    return passing[std::size_t(Random(count))];
}

} // namespace tarvik
