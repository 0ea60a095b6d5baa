#pragma once

namespace tarvik::bench {

// Resident memory of this process in KiB, from /proc/self/status; -1 where
// the system does not say.
long ResidentKiB();     // VmRSS: now
long PeakResidentKiB(); // VmHWM: the most ever held

} // namespace tarvik::bench
