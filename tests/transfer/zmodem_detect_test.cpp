#include "transfer/zmodem_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

using namespace std::string_literals;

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

// A receiver's ZRINIT while the board waits for an upload, and an XMODEM sender's EOT tried
// again, are no text: the board's words around them are drawn, however the arrivals cut them.
TEST(ZmodemDetector, DrawsNoOtherHeaderAndNoEotRetry) {
  const std::string zrinit =
      "**\x18"
      "B0100000023be50\r\x8a\x11";
  const struct {
    std::string stream, drawn;
  } cases[] = {
      {"upload> " + zrinit + "\r\n" + zrinit + "more", "upload> \r\nmore"},
      {zrinit + "\x11more", "\x11more"},  // one XON is the header's, not two
  };
  for (const auto& c : cases) {
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
      const Seen seen = ScanAll({c.stream.substr(0, cut), c.stream.substr(cut)});
      EXPECT_EQ(seen.drawn, c.drawn) << "cut at " << cut;
      EXPECT_EQ(seen.received, "") << "cut at " << cut;
    }
  }
  EXPECT_EQ(ScanAll({"files> ", "\x04", "\x04\x04"}).drawn, "files> ");
  EXPECT_EQ(ScanAll({"\x04 diamonds \x04"}).drawn, "\x04 diamonds \x04");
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

struct Parted {
  std::string session;  // what the child is given
  std::string after;    // what the call draws
};

// The watch fed one arrival at a time; given up at the end when the board says no more.
Parted Part(ZmodemEndWatch::Ours ours, const std::vector<std::string>& arrivals,
            bool then_quiet = false) {
  ZmodemEndWatch watch(ours);
  Parted parted;
  for (const std::string& bytes : arrivals) {
    const EndSplit split = watch.Split(bytes);
    parted.session += split.session;
    parted.after += split.after;
  }
  if (then_quiet) parted.after += watch.GiveUp();
  return parted;
}

// Every way of cutting the stream in two, and one byte a read.
std::vector<std::vector<std::string>> Splits(const std::string& stream) {
  std::vector<std::vector<std::string>> all;
  for (std::size_t cut = 0; cut <= stream.size(); ++cut)
    all.push_back({stream.substr(0, cut), stream.substr(cut)});
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  all.push_back(bytes);
  return all;
}

const std::string kFileData =
    "\x18"
    "C\x0b\xb8\x0b\x00\x00\x98OaeO"s;

// The board's last bytes, however its reads cut them: the child is given the session up to
// and with its end, the call the rest, and an "O" of the board's own words is never an "OO".
TEST(ZmodemEndWatch, EndsAtTheSessionsEndHoweverTheArrivalsSplitIt) {
  using Ours = ZmodemEndWatch::Ours;
  const struct {
    const char* what;
    Ours ours;
    std::string session;
    std::string after;
    bool then_quiet;
  } cases[] = {
      {"OO and the prompt", Ours::Receiver, kFileData + kFin + "OO", kPrompt, false},
      {"no OO, the prompt", Ours::Receiver, kFileData + kFin, kPrompt, false},
      {"no OO, the prompt starts with an O", Ours::Receiver, kFin, "BOARD O> ", false},
      {"no OO, a prompt of O and more", Ours::Receiver, kFin, "OK> ", false},
      {"no OO, stars of a menu", Ours::Receiver, kFin, "** MENU **", false},
      {"the ZFIN again, then OO", Ours::Receiver, kFin + kFin + "OO", kPrompt, false},
      {"OO, then quiet", Ours::Receiver, kFin + "OO", "", true},
      {"no OO, quiet", Ours::Receiver, kFin, "", true},
      {"one O, quiet", Ours::Receiver, kFin, "O", true},
      {"the ZFIN begun again, quiet", Ours::Receiver, kFin, "**\x18", true},
      {"an upload: the board's ZFIN", Ours::Sender,
       "**\x18"
       "B0100000023be50\r\x8a\x11" +
           kFin,
       kPrompt, false},
      {"an upload: the prompt starts with O", Ours::Sender, kFin, "OO> ", false},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& arrivals : Splits(c.session + c.after)) {
      const Parted parted = Part(c.ours, arrivals, c.then_quiet);
      EXPECT_EQ(parted.session, c.session) << c.what << ", first read " << arrivals[0].size();
      EXPECT_EQ(parted.after, c.after) << c.what << ", first read " << arrivals[0].size();
    }
  }
}

// Before the board's ZFIN, everything is the session's, and nothing is held.
TEST(ZmodemEndWatch, HoldsNothingBeforeTheZfin) {
  ZmodemEndWatch watch(ZmodemEndWatch::Ours::Receiver);
  EXPECT_EQ(watch.Split("OO**\x18").session, "OO**\x18");
  EXPECT_FALSE(watch.FinSeen());
  EXPECT_EQ(watch.Split(kFin).session, kFin);
  EXPECT_TRUE(watch.FinSeen());
  EXPECT_FALSE(watch.Ended());
  EXPECT_EQ(watch.Split("O").session, "");
  EXPECT_EQ(watch.Split("O").session,
            "O"
            "O");
  EXPECT_TRUE(watch.Ended());
  EXPECT_EQ(watch.Split("OO").after, "OO");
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
  for (const auto& c : cases) {
    const Parted parted = Part(ZmodemEndWatch::Ours::Sender, {c.session + kPrompt});
    EXPECT_EQ(parted.session, c.session) << c.what;
    EXPECT_EQ(parted.after, kPrompt) << c.what;
  }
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
       "A\x08\x00\x00\x00\x00\x02\x2d"s},
      {"another hex header",
       "**\x18"
       "B0100000023be50\r\x8a\x11"},
      {"file data, ZDLE escaped",
       "**\x18X"
       "B0800000000022d\r\x8a"},
      {"stars of a menu", "*** B08 ***"},
  };
  for (const auto& c : cases) {
    for (ZmodemEndWatch::Ours ours :
         {ZmodemEndWatch::Ours::Sender, ZmodemEndWatch::Ours::Receiver}) {
      const std::string stream = c.bytes + kPrompt + "OO";
      const Parted parted = Part(ours, {stream});
      EXPECT_EQ(parted.session, stream) << c.what;
      EXPECT_EQ(parted.after, "") << c.what;
    }
  }
}

// The ZFILE frames of lrzsz's sz -f (captured), binary with a CRC-32, and one with a hex
// header and ZDLE escapes in the name; each found however the arrivals cut them.
TEST(ZfileNames, ReadsTheNamesOfTheFilesOffered) {
  const std::string zfile =
      "rz\r**\x18"
      "B00000000000000\r\x8a\x11*\x18"
      "C\x04\x00\x00\x00\x00\xddQ\xa2"
      "3area/FOO.ZIP\x00"
      "3 15316412325 100644 0 1 3\x00\x18k\xc0>\xa1\xa4\x11*\x18"
      "C\n\x00\x00\x00\x00\xbc\xef\x92\x8chi\n\x18h\xbf\xf1V!"s;
  const std::string hex =
      "**\x18"
      "B0400000000aaaa\r\x8a"
      "a\x11/\x18Qb\x00"
      "1\x00\x18k\x01\x02"s;
  const std::string data_with_stars =
      "*\x18"
      "A\x0a\x00\x00\x00\x00\x01\x02**\x18X"s;
  const std::string stream = zfile + data_with_stars + hex;
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    ZfileNames zfiles;
    std::vector<std::string> names = zfiles.Take(stream.substr(0, cut));
    for (std::string& name : zfiles.Take(stream.substr(cut))) names.push_back(std::move(name));
    EXPECT_EQ(names, (std::vector<std::string>{"area/FOO.ZIP",
                                               "a/\x11"
                                               "b"}))
        << "cut at " << cut;
  }
}

}  // namespace
}  // namespace quelt
