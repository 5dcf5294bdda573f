/*
 * Checks how a DOS colour becomes what curses can show. The terminal's colour and pair counts,
 * unless colours are refused, give a depth; the depth decides which pair and attributes a colour
 * gets. StyleFor and ColoursOfPair are held to be inverses, so a pair set up from one shows what
 * the other asked for.
 */
#include "platform/terminal/ncurses_colours.h"

#include <gtest/gtest.h>

#include <set>

namespace quelt {
namespace {

TEST(NcursesColours, DepthFollowsTheTerminal) {
  EXPECT_EQ(DepthFor(256, 65536), ColourDepth::kSixteen);
  EXPECT_EQ(DepthFor(16, 256), ColourDepth::kSixteen);
  EXPECT_EQ(DepthFor(8, 64), ColourDepth::kEight);
  // Sixteen colours are not enough alone: that depth uses pair numbers up to 128, so 64 pairs fall
  // back to eight.
  EXPECT_EQ(DepthFor(16, 64), ColourDepth::kEight);
  EXPECT_EQ(DepthFor(0, 0), ColourDepth::kNone);
}

TEST(NcursesColours, NoColorSetAndNotEmptyRefusesColours) {
  EXPECT_FALSE(ColoursRefused(nullptr));
  EXPECT_FALSE(ColoursRefused(""));
  EXPECT_TRUE(ColoursRefused("1"));
  EXPECT_TRUE(ColoursRefused("0"));  // any value counts, even one that reads as "no"
}

TEST(NcursesColours, DosColoursMapToCursesNumbers) {
  // DOS has blue in bit 0 and red in bit 2, curses the reverse; the bright bit stays. DOS 3 (011)
  // becomes 6 (110), and 11 becomes 14.
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(CursesColour(dos), expected[dos]) << dos;
}

struct StyleCase {
  Colour colour;
  ColourDepth depth;
  CellStyle style;
};

TEST(NcursesColours, CellStyles) {
  // With eight colours the pair is bg * 8 + 7 - (fg & 7), and the first flag stands in for
  // brightness: 14 on 1 gives 8 + 7 - 6 = 9. With sixteen it is bg * 16 + fg + 1: 15 on 5 gives
  // 96, no flag needed. Without colours the pair stays 0 and the flags alone tell cells apart.
  const StyleCase cases[] = {
      {{7, 0, false}, ColourDepth::kEight, {0, false, false, false}},
      {{15, 0, false}, ColourDepth::kEight, {0, true, false, false}},
      {{15, 5, false}, ColourDepth::kEight, {40, true, false, false}},
      {{5, 5, false}, ColourDepth::kEight, {42, false, false, false}},
      {{14, 1, true}, ColourDepth::kEight, {9, true, false, true}},
      {{0, 0, false}, ColourDepth::kEight, {7, false, false, false}},
      {{7, 0, false}, ColourDepth::kSixteen, {8, false, false, false}},
      {{15, 5, false}, ColourDepth::kSixteen, {96, false, false, false}},
      {{15, 7, true}, ColourDepth::kSixteen, {128, false, false, true}},
      {{12, 0, false}, ColourDepth::kNone, {0, true, false, false}},
      {{0, 7, false}, ColourDepth::kNone, {0, false, true, false}},
      {{15, 3, false}, ColourDepth::kNone, {0, true, false, false}},  // a tagged name
      {{14, 4, false}, ColourDepth::kNone, {0, true, false, false}},  // Skip Inactive's field
      {{4, 7, false}, ColourDepth::kNone, {0, false, true, false}},   // and its chosen answer
      {{1, 7, false}, ColourDepth::kNone, {0, false, true, false}},   // the questionnaire's field
      {{6, 0, false}, ColourDepth::kNone, {0, false, false, false}},  // an unset choice
      {{15, 0, true}, ColourDepth::kNone, {0, true, false, true}},    // the cursor on a set one
  };
  for (const StyleCase& c : cases) {
    const CellStyle got = StyleFor(c.colour, c.depth);
    EXPECT_EQ(got, c.style) << int(c.colour.fg) << " on " << int(c.colour.bg) << " -> pair "
                            << got.pair;
  }
}

// Every DOS colour lands on a pair whose colours are its own, within the pairs the depth has.
void ExpectPairsHoldTheirColours(ColourDepth depth, int lowest, int highest) {
  std::set<int> used;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const Colour colour{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), false};
      const CellStyle style = StyleFor(colour, depth);
      ASSERT_GE(style.pair, lowest);
      ASSERT_LE(style.pair, highest);
      used.insert(style.pair);
      // Eight-colour pairs hold only the dark half, so 15 is looked up as 7.
      const int shown_fg = depth == ColourDepth::kEight ? fg & 7 : fg;
      EXPECT_EQ(ColoursOfPair(style.pair, depth),
                (PairColours{CursesColour(shown_fg), CursesColour(bg)}))
          << fg << " on " << bg;
    }
  }
  // Together with the bounds above, this proves that no number in the range goes unused.
  EXPECT_EQ(static_cast<int>(used.size()), highest - lowest + 1);
}

TEST(NcursesColours, SixteenColoursUse128Pairs) {
  EXPECT_EQ(PairCount(ColourDepth::kSixteen), 128);
  ExpectPairsHoldTheirColours(ColourDepth::kSixteen, 1, 128);
}

TEST(NcursesColours, EightColoursFitIn64PairsWithPairZeroLightGreyOnBlack) {
  // One less than the 64 pairs used, since pair 0 is not counted.
  EXPECT_EQ(PairCount(ColourDepth::kEight), 63);
  ExpectPairsHoldTheirColours(ColourDepth::kEight, 0, 63);
  EXPECT_EQ(ColoursOfPair(0, ColourDepth::kEight), (PairColours{7, 0}));
}

}  // namespace
}  // namespace quelt
