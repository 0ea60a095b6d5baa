#pragma once

#include "trainer/MemoryModel.h"

#include <ostream>

namespace tarvik {

// For GoogleTest's messages: "Good, same day" rather than two bytes.
inline void PrintTo(const MemoryUpdate &update, std::ostream *out)
{
    constexpr const char *grades[] = {"?", "Again", "Hard", "Good", "Easy"};
    constexpr const char *steps[] = {"first", "next day", "same day"};
    *out << grades[int(update.grade) % 5] << ", " << steps[int(update.step) % 3];
}

} // namespace tarvik
