#pragma once
// The game's log file in the data folder: "draymarch.log" for this run, the previous run's
// kept as "draymarch.previous.log" so a crash report survives one restart.
#include <string>

namespace dm {

// Starts writing the log to `folder`/draymarch.log; false (and a log line) when it cannot.
bool StartLogFile(const std::string& folder);

}  // namespace dm
