#pragma once

#include "forms/CommandLine.h"

#include <ostream>

namespace tarvik {

class Clock;

// Runs the command the command line gives (an export, an import, a range
// conversion), without a window: what it prints goes to `out`, one line
// saying why it failed to `err`. Gives the exit status: 0 done, 1 failed,
// 2 a range or dialect that cannot be read. Only for options.HasCommand().
int RunCommandLineCommand(const CommandLineOptions &options, std::ostream &out, std::ostream &err,
                          const Clock &clock);

} // namespace tarvik
