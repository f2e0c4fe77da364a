#pragma once
// CPU time and peak memory of a process, read from /proc.
#include <sys/types.h>

namespace dm::matchload {

struct ProcessSample {
  double cpuSeconds = 0;  // user + system since the process started
  long peakResidentKiB = 0;
  long residentKiB = 0;
};

ProcessSample SampleProcess(pid_t pid);
// The one-minute load average of the machine.
double LoadAverage();

}  // namespace dm::matchload
