#pragma once

#include "trainer/WeightedRange.h"

#include <array>
#include <random>

namespace tarvik::test {

// Ranges of the shapes players keep, drawn from a seeded stream: whole kinds
// down to a strength, runs cut at random, single combinations, and a few
// weights (or any weight at all) per range.
class RandomRanges {
public:
    explicit RandomRanges(unsigned seed) : m_random(seed) {}

    // With `weighted` false only 0 and FullShare occur.
    WeightedRange Next(bool weighted)
    {
        WeightedRange range;
        const int shape = Pick(4);
        std::array<Share, 4> weights{FullShare, FullShare, FullShare, FullShare};
        if (weighted)
            for (Share &w : weights)
                w = Pick(3) == 0 ? FullShare : Share(1 + Pick(FullShare));
        const auto weight = [&] { return weights[std::size_t(Pick(4))]; };
        switch (shape) {
        case 0: // each combination on its own
            for (int id = 0; id < Combo::Count; ++id)
                if (Pick(3) == 0)
                    range.SetWeight(Combo(id), weighted && Pick(2) ? Share(1 + Pick(FullShare)) : FullShare);
            break;
        case 1: { // kinds up to a cut in each row, as charts are
            for (int row = 0; row < 13; ++row) {
                const int cut = Pick(14);
                for (int column = 0; column < 13; ++column)
                    if (column < cut)
                        range.SetKind(HandKind::AtCell(row, column), weight());
            }
            break;
        }
        case 2: // a few kinds, a few combinations
            for (int i = Pick(12); i > 0; --i)
                range.SetKind(HandKind(Pick(HandKind::Count)), weight());
            for (int i = Pick(12); i > 0; --i)
                range.SetWeight(Combo(Pick(Combo::Count)), weight());
            break;
        default: // kinds with holes punched in them
            for (int id = 0; id < HandKind::Count; ++id)
                if (Pick(2))
                    range.SetKind(HandKind(id), weight());
            for (int i = Pick(40); i > 0; --i)
                range.SetWeight(Combo(Pick(Combo::Count)), Pick(2) ? Share(0) : weight());
            break;
        }
        return range;
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    std::mt19937 &Engine() { return m_random; }

private:
    std::mt19937 m_random;
};

} // namespace tarvik::test
