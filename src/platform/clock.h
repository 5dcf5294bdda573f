#pragma once
// Time of day, date and chance, and the short wait of a polling loop.
#include <string>

namespace quelt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() = 0;
  virtual std::string Date() = 0;  // "mm-dd-yyyy"
  virtual double Random() = 0;     // in [0, 1)
  // Let a few milliseconds pass (a pause or a clock-driven loop); presents the screen.
  virtual void Idle() = 0;
  // Let up to `seconds` pass in one wait that input cuts short; presents the screen. A pause
  // sleeps here, so that it does not wake the process hundreds of times; a clock that cannot
  // wait that way idles.
  virtual void Rest(double /*seconds*/) { Idle(); }
};

// The seconds from one time of day to a later one, across midnight.
inline double SecondsBetween(double earlier, double later) {
  const double elapsed = later - earlier;
  return elapsed < 0 ? elapsed + 86400.0 : elapsed;
}

}  // namespace quelt
