/*
 * Reads CPU time, memory and load average from the text files Linux keeps under /proc. A file that
 * cannot be opened leaves its figures at zero, so a process that is gone reads as zeros and not as
 * an error.
 */
#include "ProcessWatch.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace dm::matchload {

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample sample;
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string line;
  if (std::getline(stat, line)) {
    // Fields after the command name, which sits in parentheses and may hold spaces.
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos) {
      std::istringstream fields(line.substr(close + 2));
      std::string field;
      unsigned long long utime = 0, stime = 0;
      // What follows the parenthesis begins at field 3, so i counts in proc's own numbering; 14
      // and 15 are in clock ticks. At 100 ticks a second, 250 + 50 ticks make 3.0 s.
      for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
      }
      sample.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  std::ifstream status(base + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") status >> sample.peakResidentKiB;
    if (key == "VmRSS:") status >> sample.residentKiB;
  }
  return sample;
}

double LoadAverage() {
  std::ifstream file("/proc/loadavg");
  double one = 0;
  file >> one;
  return one;
}

}  // namespace dm::matchload
