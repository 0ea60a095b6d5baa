#pragma once

#include "trainer/Clock.h"

namespace tarvik::test {

// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t nowMs = 0) : now(nowMs) {}
    std::int64_t NowMs() const override { return now; }
    void Advance(std::int64_t ms) { now += ms; }

    std::int64_t now;
};

} // namespace tarvik::test
