#pragma once

#include <ostream>
#include <string_view>

namespace tarvik {

// `tarvik --convert-range TEXT --to DIALECT`: reads a range in any notation
// and prints it in the dialect named, one of "solver", "equilab",
// "flopzilla", "plain" (ranges without weights only), or "combos": one
// combination and its weight a line ("AsAh 1", "AsKs 0.25"), in the
// combinations' fixed order. Warnings go to `err` and the range is printed
// all the same.
//
// Returns 0 when the range is printed; 2 for a text that is no range (the
// problem and its column on `err`) or a dialect not known; 1 when plain
// notation cannot hold the range's weights.
int ConvertRangeCommand(std::string_view text, std::string_view dialect, std::ostream &out, std::ostream &err);

} // namespace tarvik
