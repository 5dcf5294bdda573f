/*
 * Feeds a ZmodemDetector arrivals cut at awkward places and checks how it parts them into bytes
 * for the screen and bytes for the file transfer. A possible start of a request is held back until
 * later bytes settle it or Release gives it up.
 */
#include "dial/zmodem_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

// Split because B and the zeros are hex digits, which the escape before them would swallow.
const std::string kRequest =
    "**\x18"
    "B00000000000000\r\x8a\x11";

struct Seen {
  std::string drawn;
  std::string received;  // from the header on
};

Seen ScanAll(const std::vector<std::string>& arrivals) {
  ZmodemDetector zmodem;
  Seen seen;
  for (const std::string& bytes : arrivals) {
    // After the start the detector is out of the path, and later arrivals go straight to the
    // transfer.
    if (!seen.received.empty()) {
      seen.received += bytes;
      continue;
    }
    const ZmodemScan scan = zmodem.Scan(bytes);
    seen.drawn += scan.before;
    if (scan.started) seen.received = scan.from_header;
  }
  // Without a request, held bytes still belong on the screen.
  if (seen.received.empty()) seen.drawn += zmodem.Release();
  return seen;
}

TEST(ZmodemDetector, FindsTheRequestHoweverTheArrivalsSplitIt) {
  const std::string stream = "menu> rz\r" + kRequest + "rest";
  // The first and last cuts make one arrival empty.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    const Seen seen = ScanAll({stream.substr(0, cut), stream.substr(cut)});
    EXPECT_EQ(seen.drawn, "menu> rz\r") << "cut at " << cut;
    EXPECT_EQ(seen.received, kRequest + "rest") << "cut at " << cut;
  }
}

TEST(ZmodemDetector, LeavesEverythingElseToTheScreen) {
  const struct {
    const char* what;
    std::vector<std::string> arrivals;
  } cases[] = {
      {"stars of a menu", {"*** MAIN MENU ***", "\r\n"}},
      {"a receiver's answer, not a request",
       {"**\x18"
        "B0100000023be50\r\x8a"}},
      {"a start that goes no further", {"**\x18", "B0", "x"}},
      {"a start at the very end", {"press *", "*"}},
  };
  for (const auto& c : cases) {
    std::string all;
    for (const std::string& bytes : c.arrivals) all += bytes;
    const Seen seen = ScanAll(c.arrivals);
    EXPECT_EQ(seen.drawn, all) << c.what;
    EXPECT_EQ(seen.received, "") << c.what;
  }
}

TEST(ZmodemDetector, HoldsOnlyWhatMayBeginARequest) {
  ZmodemDetector zmodem;
  EXPECT_EQ(zmodem.Scan("abc*").before, "abc");
  EXPECT_TRUE(zmodem.Holding());
  // The x rules a request out, so the held star comes back ahead of it.
  EXPECT_EQ(zmodem.Scan("x").before, "*x");
  EXPECT_FALSE(zmodem.Holding());
}

}  // namespace
}  // namespace quelt
