#pragma once

#include <span>
#include <string_view>

namespace tarvik {

// A chart file that comes with Tarvik, written into the charts folder once
// so that a new player has something to drill and to copy.
struct ExampleChart {
    std::string_view fileName;
    std::string_view text;
};

// Made by the build from resources/charts/*.chart.
std::span<const ExampleChart> ExampleCharts();

} // namespace tarvik
