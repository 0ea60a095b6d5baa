#include "equity/KindEquity.h"

namespace tarvik {

namespace {

// By kind id, then by the number of opponents from 1.
constexpr double Table[HandKind::Count][MaxKindEquityOpponents] = {
#include "equity/KindEquityTable.inc"
};

} // namespace

std::optional<double> KindEquity(HandKind kind, int opponents)
{
    if (!HandKind::IsValidId(kind.Id()) || opponents < 1 || opponents > MaxKindEquityOpponents)
        return std::nullopt;
    return Table[kind.Id()][opponents - 1];
}

} // namespace tarvik
