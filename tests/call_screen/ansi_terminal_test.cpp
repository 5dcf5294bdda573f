/*
 * Feeds byte strings to AnsiTerminal and checks the CellBuffer it draws on: glyphs, colours,
 * cursor, and the replies and bells that Feed returns. Most inputs are rows of one table, and both
 * parameterised tests run over the whole table, one with the input in a single piece and one with
 * it cut up, so a new row is tested for split reads as well. Draw is the path both share. The
 * plain tests at the end drive the screen and terminal directly, for a screen already in use, a
 * tune over the length limit and a lost carrier.
 */
#include "call_screen/ansi_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

using namespace std::string_literals;

// A row's first cells as their CP437 bytes, blanks at the end dropped.
std::string RowBytes(const CellBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(screen.At(row, col).ch);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
  // empty string. That is what a row the case does not list is compared with.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Rows and columns count from 1, as on the screen. A case lists just the cells whose colour it is
// about; the others are not compared.
struct CellColour {
  int row, col;
  Colour colour;
};

// The cases fill this by position, so a field added or moved in the middle shifts the values of
// all of them. Fields with defaults come last and let a case stop early, but one that sets bells
// must still write out the empty colours and reply before it.
struct TerminalCase {
  const char* name;
  std::string input;
  std::vector<std::pair<int, std::string>> rows;  // rows not named are blank
  // Where the next glyph would go, not where the last one went: the 12 glyphs of "Hello, board"
  // leave it at column 13.
  ScreenPos cursor;
  std::vector<CellColour> colours = {};
  std::string reply = "";
  int bells = 0;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failure shows the case's name and not a dump of raw control bytes.
void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

// Foreground, background and blink, in DOS colour numbers. It is both the colour a new screen
// starts with and the one that ESC [ m goes back to.
constexpr Colour kGrey{7, 0, false};

// Keeps the screen after the terminal that drew on it is gone, together with the effects of all
// its reads.
struct Drawn {
  CellBuffer screen;
  TerminalEffects effects;
};

// The input fed in the given pieces, effects gathered over all of them.
Drawn Draw(const std::vector<std::string_view>& pieces) {
  Drawn d;
  // One terminal takes all the pieces, since a sequence begun in one may end in the next. A new
  // terminal for each piece would forget the half already read and draw the rest as text.
  AnsiTerminal terminal(d.screen);
  for (std::string_view piece : pieces) {
    // Feed reports what its own piece caused, so the effects have to be added up here to be
    // comparable with those of a single read.
    TerminalEffects e = terminal.Feed(piece);
    d.effects.reply += e.reply;
    d.effects.bells += e.bells;
  }
  return d;
}

// The cursor counts as part of the screen: two reads can leave equal cells and still differ in
// where the next glyph would go.
bool SameScreen(const CellBuffer& a, const CellBuffer& b) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!(a.At(row, col) == b.At(row, col))) return false;
    }
  }
  return a.CursorRow() == b.CursorRow() && a.CursorCol() == b.CursorCol();
}

class AnsiTerminalCases : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(AnsiTerminalCases, DrawsWhatTheSequencesMean) {
  const TerminalCase& c = GetParam();
  const Drawn whole = Draw({c.input});
  // All the rows are compared, not just the listed ones. A row the case leaves out is expected to
  // be empty, so bytes of a dropped sequence that leak onto the screen fail the test wherever they
  // land.
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string want;
    for (const auto& [r, text] : c.rows) {
      if (r == row) want = text;
    }
    EXPECT_EQ(RowBytes(whole.screen, row), want) << "row " << row;
  }
  EXPECT_EQ((ScreenPos{whole.screen.CursorRow(), whole.screen.CursorCol()}), c.cursor);
  for (const CellColour& cc : c.colours) {
    EXPECT_EQ(whole.screen.At(cc.row, cc.col).colour, cc.colour) << cc.row << "," << cc.col;
  }
  EXPECT_EQ(whole.effects.reply, c.reply);
  EXPECT_EQ(whole.effects.bells, c.bells);
  // EraseDisplayHomesInTheCurrentColours ends with ESC [ 44 m still in force, so a terminal that
  // set the buffer's own colour while drawing and left it there would fail here.
  EXPECT_EQ(whole.screen.CurrentColour(), kGrey) << "the screen's own colours are left alone";
}

// However the bytes are cut into reads, the screen and the answers come out the same.
TEST_P(AnsiTerminalCases, SplitReadsDrawTheSame) {
  const std::string& input = GetParam().input;
  const Drawn whole = Draw({input});
  // The pieces are views into the input, which lives as long as the parameter does. They are cut
  // from a string_view because substr on the std::string would return temporaries and leave the
  // views dangling.
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < input.size(); ++i)
    bytes.push_back(std::string_view(input).substr(i, 1));
  const Drawn single = Draw(bytes);
  EXPECT_TRUE(SameScreen(single.screen, whole.screen)) << "one byte a read";
  EXPECT_EQ(single.effects.reply, whole.effects.reply);
  // Both pieces are non-empty at each cut: the 12 bytes of PlainText are cut at 1 to 11. This
  // stops the parser once between each two neighbouring bytes, so also after a lone ESC, within a
  // number, and between the ESC and the backslash that end a string.
  for (std::size_t cut = 1; cut < input.size(); ++cut) {
    const std::string_view all(input);
    const Drawn two = Draw({all.substr(0, cut), all.substr(cut)});
    EXPECT_TRUE(SameScreen(two.screen, whole.screen)) << "cut at " << cut;
    EXPECT_EQ(two.effects.reply, whole.effects.reply) << "cut at " << cut;
  }
}

// Exactly one full row. Its last glyph wraps the cursor at once to row 2, column 1, so a line end
// straight after it moves on to row 3 and leaves row 2 blank.
const std::string k80 = std::string(80, 'a');

// Literals are split where a hex escape would swallow the next character: "\x1b" "7" is ESC and 7,
// "\x1b7" a single escape. Those holding a NUL need the s suffix, or they would end there. In
// CursorMovesStopAtTheEdges, two up and three right from 10,10 is 8,13; one down and one left is
// 9,12, so X follows eleven blanks. The run of 90 puts 6 glyphs in row 24, 80 in row 25 and 4
// after the scroll, which leaves them in rows 23, 24 and 25.
INSTANTIATE_TEST_SUITE_P(
    Ansi, AnsiTerminalCases,
    ::testing::Values(
        TerminalCase{"PlainText", "Hello, board", {{1, "Hello, board"}}, {1, 13}},
        TerminalCase{"Cp437Glyphs", "\xC9\xCD\xBB\xB0\xDB", {{1, "\xC9\xCD\xBB\xB0\xDB"}}, {1, 6}},
        TerminalCase{
            "LineEnds", "one\r\ntwo\n\rthree", {{1, "one"}, {2, "two"}, {3, "three"}}, {3, 6}},
        TerminalCase{"LineFeedKeepsTheColumn", "ab\ncd", {{1, "ab"}, {2, "  cd"}}, {2, 5}},
        TerminalCase{"BackspaceStopsAtColumnOne", "ab\b\b\bc", {{1, "cb"}}, {1, 2}},
        TerminalCase{"TabsEveryEight", "\tx\ty", {{1, "        x       y"}}, {1, 18}},
        TerminalCase{
            "TabStopsAtColumnEighty", "\x1b[1;78H\t\tz", {{1, std::string(79, ' ') + "z"}}, {2, 1}},
        TerminalCase{"ColoursBrightAndBlink",
                     "\x1b[1;33mA\x1b[0;44mB\x1b[5;31mC\x1b[7mD\x1b[27;25;22;39;49mE\x1b[mF",
                     {{1, "ABCDEF"}},
                     {1, 7},
                     {{1, 1, {14, 0, false}},
                      {1, 2, {7, 1, false}},
                      {1, 3, {4, 1, true}},
                      {1, 4, {1, 4, true}},
                      {1, 5, kGrey},
                      {1, 6, kGrey}}},
        TerminalCase{"EveryAnsiColourToItsDosNumber",
                     "\x1b[30;47m0\x1b[31;46m1\x1b[32;45m2\x1b[33;44m3\x1b[34;43m4\x1b[35;42m5"
                     "\x1b[36;41m6\x1b[37;40m7\x1b[1;30m8",
                     {{1, "012345678"}},
                     {1, 10},
                     {{1, 1, {0, 7, false}},
                      {1, 2, {4, 3, false}},
                      {1, 3, {2, 5, false}},
                      {1, 4, {6, 1, false}},
                      {1, 5, {1, 6, false}},
                      {1, 6, {5, 2, false}},
                      {1, 7, {3, 4, false}},
                      {1, 8, {7, 0, false}},
                      {1, 9, {8, 0, false}}}},
        TerminalCase{"ExtendedColoursAreSkippedWhole",
                     "\x1b[38;5;1mA\x1b[48;2;5;5;5;1mB\x1b[38:5:1mC",
                     {{1, "ABC"}},
                     {1, 4},
                     {{1, 1, kGrey}, {1, 2, {15, 0, false}}, {1, 3, {15, 0, false}}}},
        TerminalCase{"CursorPositioning",
                     "\x1b[5;10HX\x1b[HY\x1b[;5HZ\x1b[0;0f!\x1b[99;99H",
                     {{1, "!   Z"}, {5, "         X"}},
                     {25, 80}},
        TerminalCase{"CursorMovesStopAtTheEdges",
                     "\x1b[10;10H\x1b[2A\x1b[3C\x1b[B\x1b[DX\x1b[30A\x1b[99DY\x1b[99B\x1b[99C",
                     {{1, "Y"}, {9, "           X"}},
                     {25, 80}},
        TerminalCase{"HugeParametersAreClamped", "\x1b[99999999999;1HX", {{25, "X"}}, {25, 2}},
        TerminalCase{"EraseDisplayHomesInTheCurrentColours",
                     "junk\r\nmore\x1b[44m\x1b[2J",
                     {},
                     {1, 1},
                     {{1, 1, {7, 1, false}}, {25, 80, {7, 1, false}}}},
        TerminalCase{"EraseDisplayToTheEnd", "ABC\r\nDEF\x1b[1;2H\x1b[J", {{1, "A"}}, {1, 2}},
        TerminalCase{"EraseDisplayToTheCursor", "ABC\r\nDEF\x1b[2;2H\x1b[1J", {{2, "  F"}}, {2, 2}},
        TerminalCase{"EraseLine",
                     "ABCDEF\x1b[1;3H\x1b[K\r\nABCDEF\x1b[2;3H\x1b[1K\r\nABCDEF\x1b[2K",
                     {{1, "AB"}, {2, "   DEF"}},
                     {3, 7}},
        TerminalCase{"SaveAndRestoreTheCursor",
                     "\x1b[5;5H\x1b[s\x1b[10;10H\x1b[uX\x1b[7;7H\x1b"
                     "7\x1b[1;1H\x1b"
                     "8Y",
                     {{5, "    X"}, {7, "      Y"}},
                     {7, 8}},
        TerminalCase{"WrapsAtColumnEightyAtOnce", k80 + "b", {{1, k80}, {2, "b"}}, {2, 2}},
        TerminalCase{
            "AFullRowAndALineEndLeaveABlankRow", k80 + "\r\nc", {{1, k80}, {3, "c"}}, {3, 2}},
        TerminalCase{"ScrollsAtRowTwentyFive", "top\x1b[25;1Hlast\n", {{24, "last"}}, {25, 5}},
        // One run of text over three rows from row 24: it wraps twice and scrolls once, the
        // new bottom row blank in the colour of the run.
        TerminalCase{
            "ALongRunWrapsAndScrollsInItsColours",
            "top\x1b[24;75H\x1b[32;41m" + std::string(90, 'g') + "\x1b[0m",
            {{23, std::string(74, ' ') + "gggggg"}, {24, std::string(80, 'g')}, {25, "gggg"}},
            {25, 5},
            {{23, 75, Colour::Dos(2, 4)},
             {24, 1, Colour::Dos(2, 4)},
             {25, 4, Colour::Dos(2, 4)},
             {25, 5, Colour::Dos(2, 4)},
             {1, 1, kGrey}}},
        TerminalCase{"TheLastCellScrollsAsItIsWritten",
                     "\x1b[25;80HZ",
                     {{24, std::string(79, ' ') + "Z"}},
                     {25, 1}},
        TerminalCase{"BellRingsAndOtherControlsAreGlyphs",
                     "A\a\x00\x01\x0c\x0e\x7f"s + "B",
                     {{1,
                       "A \x01\x0c\x0e\x7F"
                       "B"}},
                     {1, 8},
                     {},
                     "",
                     1},
        TerminalCase{"CursorReport",
                     "\x1b[3;7H\x1b[6n\x1b[5n\x1b[?6n\x1b[6;1n",
                     {},
                     {3, 7},
                     {},
                     "\x1b[3;7R"},
        TerminalCase{
            "CursorReportAfterAProbe", "\x1b[255;255H\x1b[6n", {}, {25, 80}, {}, "\x1b[25;80R"},
        TerminalCase{
            "TitleAndClipboardStringsAreDropped",
            "A\x1b]0;evil title\aB\x1b]52;c;aGVsbG8=\x1b\\C\x1b]2;\xC3\xA9t\xC3\xA9\x9c\aD",
            {{1, "ABCD"}},
            {1, 5}},
        TerminalCase{"DeviceAndApplicationStringsAreDropped",
                     "A\x1bPq#0;2;0;0;0\aB\x1b\\C\x1b_app\x1b\\D\x1b^pm\x1b\\E\x1bXsos\x1b\\F",
                     {{1, "ACDEF"}},
                     {1, 6}},
        TerminalCase{"PrivateModesAndUnknownSequencesAreDropped",
                     "A\x1b[?1049h\x1b[?25lB\x1b[>4;2m\x1b[=1hC\x1b[2 q\x1b[1;2;3xD\x1b(0E\x1b"
                     "cF\x1b#8G",
                     {{1, "ABCDEFG"}},
                     {1, 8},
                     {{1, 3, kGrey}, {1, 7, kGrey}}},
        TerminalCase{"AnUnterminatedStringEndsAtTheNextSequence",
                     "\x1b]0;title \x1b[32mG",
                     {{1, "G"}},
                     {1, 2},
                     {{1, 1, {2, 0, false}}}},
        TerminalCase{"CancelAbandonsASequenceAndIsAGlyphOutsideOne",
                     "\x1b[31\x18mX\x1b]0;t\x1a"
                     "Y\x18\x1a",
                     {{1, "mXY\x18\x1a"}},
                     {1, 6},
                     {{1, 2, kGrey}}},
        TerminalCase{"ControlsAreGlyphsSaveTheFiveThatMove",
                     "\x01\x02\x03\x04\x05\x06\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
                     "\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f",
                     {{1,
                       "\x01\x02\x03\x04\x05\x06\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
                       "\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f"}},
                     {1, 27}},
        TerminalCase{"NulIsABlank", "a\0b"s, {{1, "a b"}}, {1, 4}},
        TerminalCase{"GlyphsOfTheControlsWrapAtColumnEighty",
                     "\x1b[31m" + std::string(79, '\x03') + "\x1a\x18\x0e",
                     {{1, std::string(79, '\x03') + "\x1a"}, {2, "\x18\x0e"}},
                     {2, 3},
                     {{1, 80, {4, 0, false}}, {2, 2, {4, 0, false}}}},
        TerminalCase{"EscapeRestartsASequence",
                     "\x1b\x1b[31mX",
                     {{1, "X"}},
                     {1, 2},
                     {{1, 1, {4, 0, false}}}},
        TerminalCase{"ControlsInsideASequenceAct", "AB\x1b[2\rCX", {{1, "ABX"}}, {1, 4}},
        TerminalCase{"AGlyphInsideASequenceSpoilsIt",
                     "\x1b[3\xC9mX\x1b\xC9Y",
                     {{1, "XY"}},
                     {1, 3},
                     {{1, 1, kGrey}}},
        TerminalCase{"SeventeenParametersAreTooMany",
                     "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1mX",
                     {{1, "X"}},
                     {1, 2},
                     {{1, 1, kGrey}}},
        // A tune ends at SO; ESC [ 2 M has a parameter, so it is no tune (and nothing here).
        TerminalCase{"MusicIsConsumed",
                     "A\x1b[MFT120L4CDE\x0e"
                     "B\x1b[NMB O3 C\x0e"
                     "C\x1b[2MD",
                     {{1, "ABCD"}},
                     {1, 5}},
        TerminalCase{"AnUnendedTuneSwallowsTheText", "A\x1b[MFT120 B C", {{1, "A"}}, {1, 2}},
        // The tune is not counted as text: the whole of it and its SO go, wherever it wraps.
        TerminalCase{"ATuneOfTheLongestLengthIsConsumed",
                     "A\x1b[M" + std::string(AnsiParser::kLongestTune, 'C') + "\x0e" + "B",
                     {{1, "AB"}},
                     {1, 3}}),
    [](const ::testing::TestParamInfo<TerminalCase>& param) {
      // This becomes part of the test's name, so case names must be unique and hold just letters,
      // digits and underscores.
      return std::string(param.param.name);
    });

TEST(AnsiTerminal, StartsAtTheScreensCursorInItsColours) {
  CellBuffer screen;
  // The colour and the cursor are set before the terminal exists, and it has to carry on from
  // both: "hi" starts at row 2, column 1 in colour 15 on 0, and leaves the cursor at column 3.
  screen.SetColour(Colour::Dos(15, 0));
  screen.Print("Press ALT-X to quit.");
  screen.NewLine();
  AnsiTerminal terminal(screen);
  terminal.Feed("hi");
  EXPECT_EQ(RowBytes(screen, 2), "hi");
  EXPECT_EQ(screen.At(2, 1).colour, (Colour{15, 0, false}));
  EXPECT_EQ(screen.CursorCol(), 3);
}

TEST(AnsiTerminal, AnOverlongTuneIsGivenUp) {
  CellBuffer screen;
  AnsiTerminal terminal(screen);
  // One byte over the limit and no SO. The terminal leaves the tune at that byte, so none of the
  // C's is drawn and "after" appears whole from column 1. An unended tune within the limit would
  // go on swallowing the text.
  const TerminalEffects e =
      terminal.Feed("\x1b[M" + std::string(AnsiParser::kLongestTune + 1, 'C') + "after");
  EXPECT_EQ(RowBytes(screen, 1), "after");
  EXPECT_TRUE(e.reply.empty());
}

// The board hangs up inside a sequence, a string or a tune: the modem's words that follow are
// drawn as text, not taken into what the board left unfinished.
TEST(AnsiTerminal, TheCarrierLostEndsWhatTheBoardLeftUnfinished) {
  for (const char* unfinished : {"\x1b", "\x1b[1;3", "\x1b]0;a title", "\x1bP", "\x1b[MT120 C"}) {
    // Each ending gets a fresh screen and terminal, so nothing left open by one can affect the
    // next.
    CellBuffer screen;
    AnsiTerminal terminal(screen);
    terminal.Feed(std::string("ab") + unfinished);
    // This has to come between the two feeds. Without it the open title string, for one, would
    // take in the modem's words as more of the title.
    terminal.CarrierLost();
    terminal.Feed("\r\nNO CARRIER\r\n");
    // "ab" is on row 1, so the line end before the words puts them on row 2. The + 1 steps past
    // the ESC byte to keep the failure message readable.
    EXPECT_EQ(RowBytes(screen, 2), "NO CARRIER") << unfinished + 1;
  }
}

}  // namespace
}  // namespace quelt
