/*
 * Checks that BellPacer lets a bell sound only when a quarter second has passed since the last one
 * that sounded, given times in seconds of the day.
 */
#include "call_screen/bell_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelt {
namespace {

// Bells asked for at these times of day; which of them sound.
TEST(BellPacer, SoundsAtMostOneBellAQuarterSecond) {
  const struct {
    const char* what;
    std::vector<double> asked;
    std::vector<bool> sound;
  } cases[] = {
      {"the first bell", {100.0}, {true}},
      {"a flood a millisecond apart",
       {100.0, 100.001, 100.002, 100.249},
       {true, false, false, false}},
      {"a quarter second on", {100.0, 100.25, 100.3, 100.5}, {true, true, false, true}},
      {"across midnight", {86399.9, 0.05, 0.2}, {true, false, true}},
  };
  for (const auto& c : cases) {
    // A new pacer for each case, so its first bell sounds. From 86399.9, 0.05 is 0.15 s later and
    // silent; 0.2 is 0.3 s later and sounds.
    BellPacer bells;
    std::vector<bool> sound;
    for (const double now : c.asked) sound.push_back(bells.Ring(now));
    EXPECT_EQ(sound, c.sound) << c.what;
  }
}

}  // namespace
}  // namespace quelt
