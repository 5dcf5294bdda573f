#pragma once
// The benchmarks' one reading of memory: the process's peak resident size so far.

#include <sys/resource.h>

namespace quelt::bench {

inline long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace quelt::bench
