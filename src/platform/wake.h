#pragma once
// What a wait for the user also ends on: a timer, and a line of the dialer (a serial port, a
// socket, a name lookup's answer) that has something for the program.
#include <algorithm>

namespace quelt {

struct Wake {
  static constexpr double kNoTimer = -1;

  double timer_seconds = kNoTimer;  // from now
  int descriptor = -1;              // a file descriptor to watch; -1: none
  bool for_writing = false;         // ready once it can be written, as well as read

  // The same wake, due no later than `seconds` from now (kNoTimer: no earlier).
  Wake DueWithin(double seconds) const {
    Wake sooner = *this;
    if (seconds >= 0)
      sooner.timer_seconds = timer_seconds < 0 ? seconds : std::min(timer_seconds, seconds);
    return sooner;
  }
};

}  // namespace quelt
