#pragma once
// The game's log file in the data folder, named after the product: NAME.log for this run,
// the previous run's kept as NAME.previous.log so a crash report survives one restart.
#include <string>

namespace dm {

// Starts writing the log to `folder`/NAME.log (the product's file name); false (and a log line) when it cannot.
bool StartLogFile(const std::string& folder);

}  // namespace dm
