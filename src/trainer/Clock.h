#pragma once

#include <cstdint>

namespace tarvik {

// Where the drill reads the time: answers are stamped with it and the weak
// hands are ranked by it. Tests install a clock they move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // UTC milliseconds since 1970.
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override;
    static const SystemClock &Instance();
};

} // namespace tarvik
