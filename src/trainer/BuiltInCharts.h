#pragma once

#include "trainer/HandChart.h"

#include <string_view>

namespace tarvik {

// The charts that come with Tarvik rather than from a file.
namespace BuiltInCharts {

// The hand groups: every starting hand in one of the groups 1 to 8, or in no
// group, answer "0", which is also the default. Answer i is the group i. All
// 1,326 combinations are dealt; each kind answers one group always.
inline constexpr std::string_view HandGroupsId = "hand-groups";
const HandChart &HandGroups();

// The chart of this id, if it is built in.
const HandChart *Find(std::string_view id);

} // namespace BuiltInCharts

} // namespace tarvik
