#pragma once

#include "trainer/RangeNotation.h"

#include <string>

namespace tarvik {

// A range problem in a plain English sentence, for the terminal: the
// windows word the core's problems themselves, through tr().
std::string RangeProblemText(const RangeProblem &problem);

} // namespace tarvik
