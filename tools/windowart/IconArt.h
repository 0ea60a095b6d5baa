#pragma once

#include <QImage>

#include <array>

namespace tarvik {

// The sizes a desktop asks for (the hicolor theme's application sizes).
inline constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon at `size` x `size` pixels: two fanned playing cards, a
// heart behind a spade, on a round green felt disc; transparent around the
// disc. Drawn afresh for each size, not scaled, so that the small ones stay
// crisp.
QImage DrawIcon(int size);

} // namespace tarvik
