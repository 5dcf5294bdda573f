/*
 * Checks how the area codes and the local prefixes are read from their files, and which defaults
 * take over when a file is missing or malformed. ReadAreaCodes fills the Geography first;
 * BuildAreaChoiceTexts then makes the menu texts and the home area from it, and ReadLocalPrefixes
 * takes its file name from the first area code. The calls therefore depend on that order. Each
 * case has a Records of its own, so no file or code carries over to the next.
 */
#include "list/geography.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace quelt {
namespace {

struct Records : test::ConsoleFixture {
  Geography geo;
};

struct AreaCase {
  const char* file;  // nullptr: no file
  const char* first;
  const char* second;
  const char* dial_prefix;
  // Counts from 1 into the area choice texts: 2 is the second area code, 6 the first one with the
  // prefixes listed in its file.
  int choice;
};

// The file gives three numbers (first, second and home area) and then a text, the dial prefix. A
// number that cannot be read, or a missing item, brings back all the defaults; one that is merely
// out of range, such as 1000, costs only its own value. Codes are padded to three digits, so 65
// becomes "065", but the dial prefix stays "65".
TEST(Geography, AreaCodeFileRules) {
  const AreaCase cases[] = {
      {nullptr, "303", "719", "303", 6},
      {"212\r\n718\r\n212\r\n1-212\r\n", "212", "718", "1-212", 6},
      {"212\r\n718\r\n718\r\n 9 \r\n", "212", "718", "9", 2},
      {"212\n718\n999\n9\n", "212", "718", "9", 6},       // home is neither: the first
      {"212\r\n718\r\n", "303", "719", "303", 6},         // only two numbers: all defaults
      {"212\r\n718\r\n212\r\n", "303", "719", "303", 6},  // no text line
      {"212,718,212,1-212\r\n", "212", "718", "1-212", 6},
      {"212 718 718\r\n8\r\n", "212", "718", "8", 2},
      {"65\r\n1000\r\n65\r\n65\r\n", "065", "719", "65", 6},
      {"-1\r\n719\r\n719\r\n1\r\n", "303", "719", "1", 2},
      {"40000\r\n719\r\n303\r\nx\r\n", "303", "719", "303", 6},  // 16-bit overflow fails
      {"32767\r\n719\r\n303\r\nx\r\n", "303", "719", "x", 6},    // in 16 bits: out of range only
      {"abc\r\n719\r\n303\r\nx\r\n", "303", "719", "303", 6},
      {"\r\n\r\n212\r\n\r\n718\r\n718\r\n7\r\n", "212", "718", "7", 2},
  };
  for (const auto& c : cases) {
    Records t;
    if (c.file) t.dir.Write("acodes.dat", c.file);
    ReadAreaCodes(t.settings, t.geo);
    const Geography& g = t.geo;
    const std::string where = c.file ? c.file : "(no file)";
    EXPECT_EQ(g.first_area_code, c.first) << where;
    EXPECT_EQ(g.second_area_code, c.second) << where;
    EXPECT_EQ(g.dial_area_prefix, c.dial_prefix) << where;
    EXPECT_EQ(g.home_area_choice, c.choice) << where;
  }
}

TEST(Geography, ChoiceTextsAndHomeArea) {
  Records t;
  t.dir.Write("acodes.dat", "212\r\n718\r\n718\r\n1-212\r\n");
  ReadAreaCodes(t.settings, t.geo);
  BuildAreaChoiceTexts(t.geo);
  const Geography& g = t.geo;
  const std::array<std::string, 6> expected = {"212",
                                               "718",
                                               "Long Distance",
                                               "800",
                                               "212 With Prefixes Not In 212.1",
                                               "212 With Prefixes In 212.1"};
  EXPECT_EQ(g.area_choice_texts, expected);
  // The home number 718 equals the second code, so the choice is 2 and the home area is the second
  // text.
  EXPECT_EQ(g.home_area, "718");

  // With no file the defaults 303 and choice 6 stand, which makes the sixth text the home area.
  Records d;
  ReadAreaCodes(d.settings, d.geo);
  BuildAreaChoiceTexts(d.geo);
  EXPECT_EQ(d.geo.home_area, "303 With Prefixes In 303.1");
}

struct PrefixCase {
  const char* file;
  std::vector<int> listed;
};

// Turns the table into the ascending list of the prefixes set in it, so a case can name just those
// it expects.
std::vector<int> Listed(const Geography& g) {
  std::vector<int> out;
  for (int i = 0; i < 1000; ++i)
    if (g.local_prefix[static_cast<std::size_t>(i)]) out.push_back(i);
  return out;
}

// Each line gives one number, and a line without a readable one counts as 0, even a blank line.
// Numbers outside 0 to 999 are dropped. A half rounds to the even neighbour: 12.5 gives 12 and
// 13.5 gives 14.
TEST(Geography, PrefixFileRules) {
  const PrefixCase cases[] = {
      {"555\r\n556\r\n", {555, 556}},
      {"\r\n", {0}},
      {"; 555\r\n557\r\n", {557}},
      {"  555 Main St\n", {555}},
      {"1000\r\n-1\r\n999\r\n", {999}},
      {"12.5\r\n13.5\r\n", {12, 14}},
      {"abc\r\n", {0}},
      {" ;555\r\n", {0}},  // only a ";" in the first column makes a comment
      {"99999999999999999999\r\n42", {42}},
  };
  for (const auto& c : cases) {
    Records t;
    // ReadAreaCodes is not called here, so the first area code is still the default 303 and the
    // file must be 303.1.
    t.dir.Write("303.1", c.file);
    ReadLocalPrefixes(t.settings, t.geo);
    EXPECT_EQ(Listed(t.geo), c.listed) << c.file;
  }
}

TEST(Geography, PrefixFileIsNamedAfterTheFirstAreaCode) {
  Records t;
  t.dir.Write("acodes.dat", "65\r\n719\r\n65\r\n65\r\n");
  // The name uses the padded code, 065 and not 65. The 303.1 beside it must be left unread, or 555
  // would show up in the list.
  t.dir.Write("065.1", "123\r\n");
  t.dir.Write("303.1", "555\r\n");
  ReadAreaCodes(t.settings, t.geo);
  ReadLocalPrefixes(t.settings, t.geo);
  EXPECT_EQ(Listed(t.geo), (std::vector<int>{123}));

  Records none;
  ReadLocalPrefixes(none.settings, none.geo);
  EXPECT_TRUE(Listed(none.geo).empty());
}

}  // namespace
}  // namespace quelt
