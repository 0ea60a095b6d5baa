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
    // The local clock's offset from UTC at that moment, in minutes (60 in
    // Berlin in winter): with it an answer keeps the player's day wherever
    // it is read later.
    virtual int UtcOffsetMinutes(std::int64_t atMs) const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override;
    int UtcOffsetMinutes(std::int64_t atMs) const override;
    static const SystemClock &Instance();
};

} // namespace tarvik
