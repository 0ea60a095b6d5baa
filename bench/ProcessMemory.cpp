#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tarvik::bench {

namespace {

long StatusField(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':') {
            std::istringstream value(line.substr(name.size() + 1));
            long kib = -1;
            value >> kib;
            return kib;
        }
    }
    return -1;
}

} // namespace

long ResidentKiB()
{
    return StatusField("VmRSS");
}

long PeakResidentKiB()
{
    return StatusField("VmHWM");
}

} // namespace tarvik::bench
