#pragma once
// A board's bells as the user hears them: at most one a quarter second, however many it sends.
#include <optional>

namespace quelt {

class BellPacer {
 public:
  static constexpr double kGapSeconds = 0.25;

  bool Ring(double now);  // now is the time of day; true when a bell may sound now

 private:
  std::optional<double> last_;  // when the last bell sounded
};

}  // namespace quelt
