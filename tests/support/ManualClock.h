#pragma once

#include "trainer/Clock.h"

namespace tarvik::test {

// A clock that moves only when the test moves it, in a time zone the test sets.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t nowMs = 0, int offsetMinutes = 0) : now(nowMs), offset(offsetMinutes) {}
    std::int64_t NowMs() const override { return now; }
    int UtcOffsetMinutes(std::int64_t) const override { return offset; }
    void Advance(std::int64_t ms) { now += ms; }

    std::int64_t now;
    int offset;
};

} // namespace tarvik::test
