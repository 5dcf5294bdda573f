#include "transfer/zmodem_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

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
    if (!seen.received.empty()) {
      seen.received += bytes;
      continue;
    }
    const ZmodemScan scan = zmodem.Scan(bytes);
    seen.drawn += scan.before;
    if (scan.started) seen.received = scan.from_header;
  }
  if (seen.received.empty()) seen.drawn += zmodem.Release();
  return seen;
}

TEST(ZmodemDetector, FindsTheRequestHoweverTheArrivalsSplitIt) {
  const std::string stream = "menu> rz\r" + kRequest + "rest";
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
  EXPECT_EQ(zmodem.Scan("x").before, "*x");
  EXPECT_FALSE(zmodem.Holding());
}

// lrzsz's ZFIN as its sz and its rz send it (captured from the Debian package): no XON after it.
const std::string kFin =
    "**\x18"
    "B0800000000022d\r\x8a";
const std::string kPrompt = "\r\nfiles> ";

// What of the arrivals the child is given, the watch fed one arrival at a time.
std::string SessionOf(ZmodemEndWatch::Ours ours, const std::vector<std::string>& arrivals) {
  ZmodemEndWatch watch(ours);
  std::string session;
  for (const std::string& bytes : arrivals) session += bytes.substr(0, watch.SessionPart(bytes));
  return session;
}

TEST(ZmodemEndWatch, EndsAtTheBoardsZfinAndOverAndOutHoweverTheArrivalsSplitThem) {
  using Ours = ZmodemEndWatch::Ours;
  const struct {
    Ours ours;
    std::string session;
  } cases[] = {
      {Ours::Receiver,
       "\x18"
       "C\x0b\xb8\x0b\x00\x00\x98Oae" +
           kFin + "OO"},
      {Ours::Sender,
       "**\x18"
       "B0100000023be50\r\x8a\x11" +
           kFin},
  };
  for (const auto& c : cases) {
    const std::string stream = c.session + kPrompt;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
      EXPECT_EQ(SessionOf(c.ours, {stream.substr(0, cut), stream.substr(cut)}), c.session)
          << "cut at " << cut;
    }
  }
}

// lrzsz's rules for a hex header: the high bit and XON/XOFF inside are passed over, a CR and
// the byte after it end it, and without a CR just the byte after the CRC.
TEST(ZmodemEndWatch, ReadsTheHeaderAsLrzszDoes) {
  const struct {
    const char* what;
    std::string session;
  } cases[] = {
      {"parity on the pads and an XON inside",
       "\xaa\xaa\x18"
       "B08000\x11"
       "00000022d\x8d\n"},
      {"one pad",
       "*\x18"
       "B0800000000022d\r\n"},
      {"no CR after the CRC",
       "**\x18"
       "B0800000000022dX"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SessionOf(ZmodemEndWatch::Ours::Sender, {c.session + kPrompt}), c.session) << c.what;
}

TEST(ZmodemEndWatch, SeesNoEndInAnythingElse) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a ZFIN with a bad CRC",
       "**\x18"
       "B0800000000022e\r\x8a"},
      {"upper case hex, which lrzsz refuses",
       "**\x18"
       "B0800000000022D\r\x8a"},
      {"a binary header",
       "*\x18"
       "A\x08\x00\x00\x00\x00\x02\x2d"},
      {"another hex header",
       "**\x18"
       "B0100000023be50\r\x8a\x11"},
      {"file data, ZDLE escaped",
       "**\x18X"
       "B0800000000022d\r\x8a"},
      {"stars of a menu", "*** B08 ***"},
  };
  for (const auto& c : cases) {
    const std::string stream = c.bytes + kPrompt;
    EXPECT_EQ(SessionOf(ZmodemEndWatch::Ours::Sender, {stream}), stream) << c.what;
  }
}

// A receiver of ours reads the first "O" after the board's ZFIN and the byte after it.
TEST(ZmodemEndWatch, AReceiverAlsoTakesTheOverAndOut) {
  EXPECT_EQ(SessionOf(ZmodemEndWatch::Ours::Receiver, {kFin + kPrompt}), kFin + kPrompt);
  EXPECT_EQ(SessionOf(ZmodemEndWatch::Ours::Receiver, {kFin, kFin + "O", "O" + kPrompt}),
            kFin + kFin + "OO");
}

}  // namespace
}  // namespace quelt
