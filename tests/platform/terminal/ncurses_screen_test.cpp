/*
 * Checks the two ways of asking for a larger window: a sentence for the user, wrapped to the
 * current width, and an escape sequence for the terminal.
 */
#include "platform/terminal/ncurses_screen.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

// Undoes the wrapping, so a lost, doubled or reordered word shows up as a difference from the
// one-line text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

constexpr const char* kRequestAt80x24 =
    "Please make this window at least 80 x 25 (it is 80 x 24 now). Escape or F1 leaves the "
    "program.";

TEST(EnlargeRequest, WrapsItsWordsToTheWidth) {
  EXPECT_EQ(EnlargeRequestLines(80, 24, 200), std::vector<std::string>{kRequestAt80x24});
  for (int width : {79, 40, 29, 12}) {
    const std::vector<std::string> lines = EnlargeRequestLines(80, 24, width);
    EXPECT_EQ(Joined(lines), kRequestAt80x24) << width;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << width << ": " << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << width;
    }
  }
  // These words take 26 columns; " least" would make it 32, over the 29 allowed.
  EXPECT_EQ(EnlargeRequestLines(30, 10, 29)[0], "Please make this window at");
}

// At width 3 "Please" becomes "Ple" and "ase", then "mak" starts a new line; the blank between the
// words is dropped.
TEST(EnlargeRequest, AWordLongerThanTheWidthIsCutWhereTheLineEnds) {
  const std::vector<std::string> lines = EnlargeRequestLines(80, 24, 3);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 3u) << line;
  std::string letters;
  for (const std::string& line : lines) letters += line;
  EXPECT_EQ(letters.substr(0, 9), "Pleasemak");
}

// Height comes before width in the sequence, and each is raised on its own: 60 x 40 keeps its 40
// rows and gets 80 columns.
TEST(EnlargeRequest, GrowRequestAsksForAtLeast80x25AndKeepsWhatIsLarger) {
  EXPECT_EQ(GrowRequest(80, 24), "\x1b[8;25;80t");
  EXPECT_EQ(GrowRequest(70, 20), "\x1b[8;25;80t");
  EXPECT_EQ(GrowRequest(120, 24), "\x1b[8;25;120t");
  EXPECT_EQ(GrowRequest(60, 40), "\x1b[8;40;80t");
}

}  // namespace
}  // namespace quelt
