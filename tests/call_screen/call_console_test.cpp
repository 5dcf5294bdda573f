/*
 * Drives CallConsole with board bytes and key events, and checks what the user sees, which keys go
 * on to the board and what a capture saves. The fixture feeds the same bytes to a plain terminal
 * on a second screen; that one is the board's call screen, against which the shown screen is
 * compared whenever no history or notice covers it. Time comes from the headless platform and
 * moves only when a test sets it, and an empty Feed gives the console a turn to act on the new
 * time.
 */
#include "call_screen/call_console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

constexpr Key kAltB = Key::Extended(key::Scan::AltB);
constexpr Key kAltL = Key::Extended(key::Scan::AltL);
constexpr Key kAltX = Key::Extended(key::Scan::AltX);
constexpr Key kEscape = Key::Of(key::kEscape);

InputEvent KeyEvent(Key key) { return InputEvent::OfKey(key); }
InputEvent ExtendedKey(key::Scan scan) { return KeyEvent(Key::Extended(scan)); }

std::string RowOf(const CellBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(screen.At(row, col).ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Cursor visibility is compared as well, since the history view hides the cursor and Escape has to
// bring it back.
bool SameScreen(const CellBuffer& a, const CellBuffer& b) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      if (!(a.At(row, col) == b.At(row, col))) return false;
  return a.CursorRow() == b.CursorRow() && a.CursorCol() == b.CursorCol() &&
         a.CursorVisible() == b.CursorVisible();
}

// Both ends are included. Each line ends in CR LF, so once the screen has scrolled the last line
// is on row 24 and row 25 is blank.
std::string Lines(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  return bytes;
}

// The console over the shown screen, and beside it a plain terminal fed the same bytes: the
// call screen as the board drew it.
struct CallConsoleTest : ::testing::Test {
  // Tests of the screen must feed through here. Bytes given to the console alone would leave the
  // reference behind, and the comparison would fail.
  void Feed(std::string_view bytes) {
    console.Feed(bytes);
    reference_terminal.Feed(bytes);
  }
  bool ShowsTheCallScreen() const { return SameScreen(shown, reference); }
  // The next key at the moment it is typed.
  std::optional<Key> Type(const InputEvent& event) { return console.TakeKey(event); }

  HeadlessPlatform platform;
  test::ScratchDir dir;
  CellBuffer shown;
  CellBuffer reference;
  // The order of these members matters: the terminal is built on the reference screen, and the
  // console on the shown screen, the clock and the directory, all of which must exist before them.
  AnsiTerminal reference_terminal{reference};
  CallConsole console{shown, platform.Time(), dir.path()};
};

TEST_F(CallConsoleTest, KeysGoToTheBoardButTheCallsOwn) {
  // With the call screen shown, Alt-X and Escape are the board's keys like any other. Escape
  // belongs to the console only while the history is up.
  for (const Key key : {Key::Of('a'), Key::Of(key::kEnter), kEscape, kAltX,
                        Key::Extended(key::Scan::F2), Key::Extended(key::Scan::PgUp)})
    EXPECT_EQ(Type(KeyEvent(key)), key);
  EXPECT_EQ(Type(InputEvent::OfArrow({-1, 0})), std::nullopt);
  EXPECT_EQ(Type(InputEvent{}), std::nullopt);
  // The first Alt-L starts a capture and the second stops it, so none is running when the history
  // opens.
  EXPECT_EQ(Type(KeyEvent(kAltL)), std::nullopt);
  EXPECT_EQ(Type(KeyEvent(kAltL)), std::nullopt);
  EXPECT_EQ(Type(KeyEvent(kAltB)), std::nullopt);
  // The history is shown: no key reaches the board until Escape.
  for (const Key key : {Key::Of('a'), Key::Of(key::kEnter), kAltX, kAltB})
    EXPECT_EQ(Type(KeyEvent(key)), std::nullopt) << DosText(key);
  EXPECT_EQ(Type(KeyEvent(kEscape)), std::nullopt);
  EXPECT_EQ(Type(KeyEvent(Key::Of('a'))), Key::Of('a'));
}

TEST_F(CallConsoleTest, AltBShowsTheHistoryAndItsKeysMoveThroughIt) {
  Feed(Lines(1, 30000));
  EXPECT_TRUE(ShowsTheCallScreen());
  Type(KeyEvent(kAltB));
  // After 30000 lines the call screen holds 29977 to 30000 above a blank row. The history opens
  // one page of 25 back from that, so its bottom row is 29976, the last line to have scrolled off.
  EXPECT_EQ(RowOf(shown, 1), "line 29952");
  EXPECT_EQ(RowOf(shown, 25), "line 29976");
  EXPECT_FALSE(shown.CursorVisible());
  struct Step {
    InputEvent event;
    const char* row_1;
  };
  // Each step starts where the one before it ended. Home reaches 19977, which makes 10000 lines up
  // to 29976; a page is 25 lines, an up or down arrow one. A sideways arrow and a plain letter
  // move nothing.
  for (const Step& step : {Step{ExtendedKey(key::Scan::Home), "line 19977"},
                           Step{ExtendedKey(key::Scan::PgDn), "line 20002"},
                           Step{InputEvent::OfArrow({1, 0}), "line 20003"},
                           Step{InputEvent::OfArrow({0, 1}), "line 20003"},
                           Step{ExtendedKey(key::Scan::End), "line 29977"},
                           Step{InputEvent::OfArrow({-1, 0}), "line 29976"},
                           Step{ExtendedKey(key::Scan::PgUp), "line 29951"},
                           Step{KeyEvent(Key::Of('x')), "line 29951"}}) {
    Type(step.event);
    EXPECT_EQ(RowOf(shown, 1), step.row_1) << RowOf(shown, 1);
  }
  Type(KeyEvent(kEscape));
  EXPECT_TRUE(ShowsTheCallScreen());
}

TEST_F(CallConsoleTest, WhatArrivesWhileTheHistoryIsShownAppearsOnEscape) {
  Feed(Lines(1, 100));
  Type(KeyEvent(kAltB));
  // A copy, because the shown screen itself is what the next feeds must not change.
  const CellBuffer history = shown;
  Feed("\x1b[2J\x1b[1;32mnew screen");
  Feed(Lines(101, 140));
  EXPECT_TRUE(SameScreen(shown, history));
  Type(KeyEvent(kEscape));
  EXPECT_TRUE(ShowsTheCallScreen());
  EXPECT_EQ(RowOf(shown, 24), "line 140");
  EXPECT_TRUE(shown.CursorVisible());
  // Those lines went to the history too.
  Type(KeyEvent(kAltB));
  EXPECT_EQ(RowOf(shown, 25), "line 116");
}

// The notice is drawn over the screen the user sees, never on the board's call screen.
TEST_F(CallConsoleTest, ACaptureIsSaidInABoxThatGoesAfterTwoSeconds) {
  Feed(Lines(1, 30));
  platform.now_seconds = 63901.0;  // 17:45:01
  platform.date = "12-25-2026";
  Type(KeyEvent(kAltL));
  const std::string words = "Capturing to quelt-20261225-174501.ans";
  // The words are 38 long and the frame adds 4, so (80 - 42) / 2 + 1 puts the box at column 20,
  // with 19 columns free on either side.
  const int col = (80 - static_cast<int>(words.size()) - 4) / 2 + 1;
  EXPECT_EQ(RowOf(shown, 11).substr(static_cast<std::size_t>(col - 1)),
            "\xC9" + std::string(words.size() + 2, '\xCD') + "\xBB");
  const auto from_box = static_cast<std::size_t>(col - 1);
  EXPECT_EQ(RowOf(shown, 12).substr(0, from_box), "line 18" + std::string(from_box - 7, ' '));
  EXPECT_EQ(RowOf(shown, 12).substr(from_box), "\xBA " + words + " \xBA");
  EXPECT_EQ(shown.At(12, col).colour, Colour::Dos(15, 1));
  EXPECT_EQ(RowOf(shown, 10), "line 16");
  EXPECT_DOUBLE_EQ(console.SecondsToTimer(), 2.0);
  Feed("more");  // the board goes on under the box
  platform.now_seconds += 1.5;
  // Only the console needs this turn: no bytes arrive, but it gets to look at the clock. At 1.5 s
  // the box has to stay.
  console.Feed("");
  EXPECT_FALSE(ShowsTheCallScreen());
  EXPECT_DOUBLE_EQ(console.SecondsToTimer(), 0.5);
  platform.now_seconds += 0.5;
  EXPECT_DOUBLE_EQ(console.SecondsToTimer(), 0.0);  // due: the next turn takes it away
  console.Feed("");
  EXPECT_TRUE(ShowsTheCallScreen());
  EXPECT_EQ(console.SecondsToTimer(), Wake::kNoTimer);
}

TEST_F(CallConsoleTest, AltLStartsAndStopsACaptureOfTheBoardsBytes) {
  Type(KeyEvent(kAltL));
  console.Capture("\x1b[1;31mboard\r\n");
  // The length is given because a string built from the bare literal would end at the NUL.
  console.Capture(std::string("\0\xff", 2));
  Type(KeyEvent(kAltL));
  // The test leaves the platform's clock at its starting value, which is where this stamp comes
  // from.
  EXPECT_NE(RowOf(shown, 12).find("Capture saved: quelt-20261223-100000.ans"), std::string::npos);
  console.Capture("after");
  Type(KeyEvent(kAltL));  // the same second: a second file
  console.Capture("second");
  Type(KeyEvent(kAltL));
  // 14 bytes from the first piece and 2 from the second. "after" came while no capture ran and
  // must not be in either file.
  EXPECT_EQ(dir.Read("quelt-20261223-100000.ans"), std::string("\x1b[1;31mboard\r\n\0\xff", 16));
  EXPECT_EQ(dir.Read("quelt-20261223-100000-2.ans"), "second");
}

TEST_F(CallConsoleTest, ACaptureThatCannotStartSaysWhy) {
  CellBuffer screen;
  // A second console with its own screen, pointed at a directory that does not exist. The failed
  // start must reach the user as a notice in the same box.
  CallConsole nowhere(screen, platform.Time(), dir / "gone");
  nowhere.TakeKey(KeyEvent(kAltL));
  EXPECT_NE(RowOf(screen, 12)
                .find("Cannot capture: quelt-20261223-100000.ans: no such file or directory"),
            std::string::npos);
}

}  // namespace
}  // namespace quelt
