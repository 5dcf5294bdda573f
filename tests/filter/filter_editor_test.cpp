/*
 * Plays scripted keys and clicks to FilterEditor and checks both what it leaves on the screen and
 * what it changes in the filter and the home area. Keys are queued first, then the editor runs
 * until Escape or a click on "Clickme" ends it, and only then are the cells, colours and settings
 * read. The cursor shows as a blinking cell on rows 2, 5, 8 and 11; the fields on rows 14, 17 and
 * 20 have none, so tests there go by the settings and the text. Screen rows and columns count from
 * 1, the filter's arrays from 0.
 */
#include "filter/filter_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/house_style.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "platform/key_codes.h"
#include "support/case_name.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

constexpr Key kUp = Key::Extended(key::Scan::Up);
constexpr Key kDown = Key::Extended(key::Scan::Down);
constexpr Key kLeft = Key::Extended(key::Scan::Left);
constexpr Key kRight = Key::Extended(key::Scan::Right);
constexpr Key kEscape = Key::Of(key::kEscape);

// Holds everything the editor works on, so a test can set fields before Run and look at them after
// it. The filter starts with its defaults: no flag set, 300 baud, any software, and skip_inactive
// at -1, which means on.
class FilterEditorTest : public ::testing::Test {
 protected:
  FilterEditorTest() {
    const char* texts[] = {"303",
                           "719",
                           "Long Distance",
                           "800",
                           "303 With Prefixes Not In 303.1",
                           "303 With Prefixes In 303.1"};
    for (std::size_t i = 0; i < 6; ++i) geo.area_choice_texts[i] = texts[i];
    // The choice counts from 1 and the texts from 0, so choice 6 goes with texts[5]. The two home
    // area fields have to be set together to agree.
    geo.home_area_choice = 6;
    geo.home_area = texts[5];
  }

  void Keys(const std::vector<Key>& keys) {
    for (const Key k : keys) t.platform.Press(k);
  }
  void Repeat(Key k, int times) {
    for (int i = 0; i < times; ++i) t.platform.Press(k);
  }
  // Runs the editor on the scripted keys, then Escape.
  void Run() {
    // The Escape goes in last, after whatever the test queued. ScriptDone then proves that the
    // editor took every key and did not leave early; had it wanted more, the script would have
    // thrown ScriptExhausted.
    t.platform.Press(kEscape);
    FilterEditor(t.console, filter, geo, t.settings, t.tables, style);
    EXPECT_TRUE(t.platform.ScriptDone());
  }
  // The blinking cells: where the cursor stands on the cell rows.
  std::vector<ScreenPos> Blinking() const {
    // Scans row by row and left to right, so the result has a fixed order and can be compared with
    // a literal list. An empty list means that the cursor is on a row without cells.
    std::vector<ScreenPos> found;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        if (t.ColourAt(row, col).blink) found.push_back({row, col});
    return found;
  }
  std::string Text(int row, int col, int length) const {
    return t.Row(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
  }
  // The flag table is used from 1 to 61, so its code i stands in column i of the flag rows, while
  // the filter keeps that flag at index i - 1.
  std::string FlagCodes() const {
    std::string codes;
    for (int i = 1; i <= 61; ++i) codes += t.tables.flag.codes[static_cast<std::size_t>(i)];
    return codes;
  }

  test::ConsoleFixture t;
  FilterSettings filter;
  Geography geo;
  HouseStyle style;
};

TEST_F(FilterEditorTest, DrawsEveryFieldWithItsColours) {
  // Index and column differ by one: avoid_flags[2] lights column 3 of row 2, must_flags[60] column
  // 61 of row 8, avoid_computer_types[8] column 9 of row 5, and avoid_classes[3] column 4 of row
  // 11. Most checks below pair such a cell with an unset one, so a shift by one would show.
  filter.avoid_flags[2] = 1;
  filter.must_flags[60] = 1;
  filter.avoid_computer_types[8] = 1;
  filter.avoid_classes[3] = 1;
  filter.software_choice = 5;
  Run();

  const Colour label = Colour::Dos(14, 4), set = Colour::Dos(15, 0), unset = Colour::Dos(6, 0);
  EXPECT_EQ(Text(1, 1, 49), "Avoid Flags (avoid any BBS with these flags set):");
  EXPECT_EQ(t.ColourAt(1, 1), label);
  EXPECT_EQ(Text(2, 1, 61), FlagCodes());
  EXPECT_EQ(t.ColourAt(2, 3), set);
  EXPECT_EQ(t.ColourAt(2, 4), unset);
  EXPECT_EQ(Text(4, 1, 24), "Computer types to avoid:");
  EXPECT_EQ(Text(5, 1, 10), "ACGIMOTUV ");
  EXPECT_EQ(t.ColourAt(5, 9), set);
  EXPECT_EQ(t.ColourAt(5, 8), unset);
  EXPECT_EQ(Text(7, 1, 54), "Must Flags (if not present, filter will skip the BBS):");
  EXPECT_EQ(Text(8, 1, 61), FlagCodes());
  EXPECT_EQ(t.ColourAt(8, 61), set);
  EXPECT_EQ(t.ColourAt(8, 3), unset);
  EXPECT_EQ(Text(10, 1, 20), "Area codes to avoid:");
  EXPECT_EQ(Text(10, 50, 20), "Your Home Area code:");
  EXPECT_EQ(t.ColourAt(10, 50), label);
  EXPECT_EQ(Text(11, 1, 7), "ABL8PQ ");
  EXPECT_EQ(t.ColourAt(11, 4), set);
  EXPECT_EQ(t.ColourAt(11, 5), unset);
  EXPECT_EQ(Text(11, 50, 26), "303 With Prefixes In 303.1");
  EXPECT_EQ(t.ColourAt(11, 50), Colour::Dos(1, 7));
  EXPECT_EQ(Text(13, 1, 14), "Min Baud Rate:");
  EXPECT_EQ(Text(14, 1, 10), "    300   ");
  EXPECT_EQ(t.ColourAt(14, 9), label);
  EXPECT_EQ(t.ColourAt(14, 10), Colour::Dos(15, 0));
  EXPECT_EQ(Text(16, 1, 13), "BBS Software:");
  EXPECT_EQ(t.Row(17).substr(0, t.tables.software.names[5].size() + 1),
            t.tables.software.names[5] + " ");
  EXPECT_EQ(t.ColourAt(17, 1), label);
  EXPECT_EQ(t.ColourAt(17, 80), Colour::Dos(7, 0));
  EXPECT_EQ(Text(19, 1, 13), "Skip Inactive");
  EXPECT_EQ(Text(20, 1, 13), " Yes   No    ");
  EXPECT_EQ(t.ColourAt(20, 1), label);
  // skip_inactive is on by default, so "Yes" from column 2 is inverted and "No" from column 8 has
  // the label colours.
  EXPECT_EQ(t.ColourAt(20, 2), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(20, 8), label);
  EXPECT_EQ(t.Row(22), "Use arrow keys/space bar to change, then hit ESC." + std::string(31, ' '));
  EXPECT_EQ(Text(23, 1, 33), "  Hit H to toggle Home Area Code.");
  // These seven letters fill columns 35 to 41, the same cells that the click tests take as the way
  // out.
  EXPECT_EQ(Text(23, 35, 7), "Clickme");
  EXPECT_EQ(t.ColourAt(23, 35), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(23, 41), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(23, 42), Colour::Dos(15, 0));
  EXPECT_EQ(Text(24, 1, 59), "(For all above flags, Brown means not set, White means set)");
  // The legend colours its own words: 22 characters come before "Brown", which fills columns 23 to
  // 27, and "White" fills 44 to 48. Columns 28 and 49 show that the plain colour returns after
  // each word.
  EXPECT_EQ(t.ColourAt(24, 1), Colour::Dos(11, 0));
  EXPECT_EQ(t.ColourAt(24, 23), Colour::Dos(6, 0));
  EXPECT_EQ(t.ColourAt(24, 28), Colour::Dos(11, 0));
  EXPECT_EQ(t.ColourAt(24, 44), Colour::Dos(15, 0));
  EXPECT_EQ(t.ColourAt(24, 49), Colour::Dos(11, 0));
}

TEST_F(FilterEditorTest, StartsOnTheFirstFlagWithItsName) {
  Run();
  ASSERT_EQ(Blinking(), (std::vector<ScreenPos>{{2, 1}}));
  // Blinking adds 16 to the foreground: 22 is 16 plus the 6 of an unset cell. A set cell under the
  // cursor is 31, 16 plus 15.
  EXPECT_EQ(t.ColourAt(2, 1), Colour::Dos(22, 0));
  // The description starts in column 10 and is padded to the full row: 9 blanks, the name, and 71
  // less its length. The padding matters, since a shorter name must wipe a longer one before it.
  EXPECT_EQ(t.Row(3), std::string(9, ' ') + t.tables.flag.names[1] +
                          std::string(71 - t.tables.flag.names[1].size(), ' '));
}

TEST_F(FilterEditorTest, SkipInactiveMarksNoWhenOff) {
  filter.skip_inactive = 0;
  Run();
  EXPECT_EQ(t.ColourAt(20, 2), Colour::Dos(14, 4));
  EXPECT_EQ(t.ColourAt(20, 8), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(20, 9), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(20, 10), Colour::Dos(14, 4));
}

// One walk with the arrows and where it ends. The rows follow each other as 2, 5, 8, 11, 14, 17,
// 20 and then 2 again, so the number of Downs tells the row: four reach row 14, seven come back to
// row 2.
struct MoveCase {
  const char* name;
  std::vector<Key> keys;
  std::vector<ScreenPos> cursor;  // the blinking cell; none on rows 14, 17 and 20
  // True when skip_inactive ends up off. Reaching row 20 inverts it, and so does each Left or
  // Right there; leaving the row does not.
  bool skip_inverted;
};

class FilterEditorMoveTest : public FilterEditorTest,
                             public ::testing::WithParamInterface<MoveCase> {};

// Gives n presses of k followed by the keys in then. Calls nest to spell out a walk: Times(kDown,
// 3, Times(kRight, 6)) is three Downs and then six Rights.
std::vector<Key> Times(Key k, int n, std::vector<Key> then = {}) {
  std::vector<Key> keys(static_cast<std::size_t>(n), k);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// A column past the end of the new row becomes 1: column 40 of row 2 comes down to column 1 of row
// 5, which has 9 cells. Rows 14 and 17 show no cursor but still count the column, so ten Rights on
// row 14 come out as column 11 back on row 2. Up, Left and Right invert skip_inactive three times,
// from -1 to 0 to -1 to 0, which leaves it off.
const MoveCase kMoves[] = {
    {"UpFromRow2WrapsToRow20", {kUp}, {}, true},
    {"UpThenUpLeavesRow20Unchanged", {kUp, kUp}, {}, true},
    {"DownFromRow17OntoRow20", Times(kDown, 6), {}, true},
    {"DownFromRow20WrapsToRow2", Times(kDown, 7), {{2, 1}}, true},
    {"LeftOnRow2Column1WrapsTo61", {kLeft}, {{2, 61}}, false},
    {"RightOnRow2Column61WrapsTo1", {kLeft, kRight}, {{2, 1}}, false},
    {"RightOnRow11Column6WrapsTo1", Times(kDown, 3, Times(kRight, 6)), {{11, 1}}, false},
    {"LeftOnRow5Column1WrapsTo9", {kDown, kLeft}, {{5, 9}}, false},
    {"LeftOnRow11Column1WrapsTo6", Times(kDown, 3, {kLeft}), {{11, 6}}, false},
    {"Column40DownToRow5IsColumn1", Times(kRight, 39, {kDown}), {{5, 1}}, false},
    {"Column9OfRow5DownToRow8Stays", {kDown, kLeft, kDown}, {{8, 9}}, false},
    {"UpFromRow5KeepsTheColumn", {kDown, kRight, kUp}, {{2, 2}}, false},
    {"LeftOnRow14ThenUpLandsOnRow11",
     Times(kDown, 4, {kLeft, kLeft, kLeft, kUp}),
     {{11, 6}},
     false},
    {"RightOnRow17ThenUpAndUpLandsOnRow11",
     Times(kDown, 5, Times(kRight, 9, {kUp, kUp})),
     {{11, 1}},
     false},
    {"ColumnCarriedThroughRow20BackToRow2",
     Times(kDown, 4, Times(kRight, 10, {kDown, kDown, kDown})),
     {{2, 11}},
     true},
    {"LeftOnRow20Inverts", {kUp, kLeft}, {}, false},
    {"LeftAndRightOnRow20InvertTwice", {kUp, kLeft, kRight}, {}, true},
};

TEST_P(FilterEditorMoveTest, MovesWrapsAndInvertsSkipInactive) {
  const MoveCase& c = GetParam();
  Keys(c.keys);
  Run();
  EXPECT_EQ(Blinking(), c.cursor);
  EXPECT_EQ(filter.skip_inactive, c.skip_inverted ? 0 : -1);
  // The screen has to agree with the setting: "No" in column 8 is inverted when it is off, "Yes"
  // in column 2 when it is on.
  EXPECT_EQ(t.ColourAt(20, c.skip_inverted ? 8 : 2), Colour::Dos(4, 7));
}

INSTANTIATE_TEST_SUITE_P(Arrows, FilterEditorMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(FilterEditorTest, DescriptionFollowsTheCursor) {
  Keys({kDown, kRight});  // computer type row 2
  Run();
  EXPECT_EQ(Text(6, 10, static_cast<int>(t.tables.computer_type.names[2].size())),
            t.tables.computer_type.names[2]);
  EXPECT_EQ(t.Row(6).substr(0, 9), std::string(9, ' '));
}

// Once a pass found the list another keeper's, flag "i" is described by its enemy's name.
TEST_F(FilterEditorTest, FlagIIsDescribedAsTheHouseStyleNamesIt) {
  style.enemy_list = true;
  Keys({kRight});  // the avoided flags' row 2, whose code is "i"
  Run();
  EXPECT_EQ(t.Row(3), std::string(9, ' ') + "ENEMY LIST" + std::string(61, ' '));
}

TEST_F(FilterEditorTest, ClassDescriptionIsTheAreaChoiceText) {
  // Three Downs and four Rights stand on column 5 of row 11, which is area_choice_texts[4]: these
  // texts count from 0, unlike the names in the tables. Its 30 characters with 9 blanks before and
  // 41 after fill the row.
  Keys(Times(kDown, 3, Times(kRight, 4)));
  Run();
  EXPECT_EQ(t.Row(12),
            std::string(9, ' ') + "303 With Prefixes Not In 303.1" + std::string(41, ' '));
}

TEST_F(FilterEditorTest, LeftAndRightOnRows14And17ChangeNothingOnScreen) {
  Keys(Times(kDown, 4, {kLeft, kRight, kRight, kDown, kLeft, kLeft}));
  Run();
  EXPECT_EQ(t.Row(14), "    300" + std::string(73, ' '));
  // Rows 14 and 17 have no description line, so the rows under them must stay blank whatever the
  // arrows do.
  EXPECT_EQ(t.Row(15), std::string(80, ' '));
  EXPECT_EQ(t.Row(17), "Any" + std::string(77, ' '));
  EXPECT_EQ(t.Row(18), std::string(80, ' '));
  EXPECT_TRUE(Blinking().empty());
  EXPECT_EQ(filter.min_baud_index, 0);
  EXPECT_EQ(filter.software_choice, 0);
}

struct SpaceCase {
  const char* name;
  std::vector<Key> keys;  // moves to the field, then Space or Enter
  ScreenPos cell;         // the cell that must now be set (row 0: no cell)
};

class FilterEditorSpaceTest : public FilterEditorTest,
                              public ::testing::WithParamInterface<SpaceCase> {};

const SpaceCase kSpaces[] = {
    {"AvoidFlag", {kRight, Key::Of(' ')}, {2, 2}},
    {"ComputerType", {kDown, Key::Of(key::kEnter)}, {5, 1}},
    {"MustFlag", {kDown, kDown, kLeft, Key::Of(' ')}, {8, 61}},
    {"Class", {kDown, kDown, kDown, kRight, Key::Of(' ')}, {11, 2}},
};

TEST_P(FilterEditorSpaceTest, FlipsTheCellUnderTheCursor) {
  const SpaceCase& c = GetParam();
  Keys(c.keys);
  Run();
  // CellOfRow turns the screen column into the array index, and the row picks the array. Row 11 is
  // the last branch, so a new case on any other row would be looked up in avoid_classes.
  const std::size_t i = CellOfRow(c.cell.col);
  const std::int16_t value = c.cell.row == 2   ? filter.avoid_flags[i]
                             : c.cell.row == 5 ? filter.avoid_computer_types[i]
                             : c.cell.row == 8 ? filter.must_flags[i]
                                               : filter.avoid_classes[i];
  EXPECT_EQ(value, 1);
  EXPECT_EQ(t.ColourAt(c.cell.row, c.cell.col), Colour::Dos(31, 0));
}

INSTANTIATE_TEST_SUITE_P(Cells, FilterEditorSpaceTest, ::testing::ValuesIn(kSpaces),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(FilterEditorTest, SpaceTwiceClearsACellAgain) {
  // The Right at the end takes the cursor off the cell; under it the cell would blink and show 22
  // instead of the plain 6.
  Keys({Key::Of(' '), Key::Of(' '), kRight});
  Run();
  EXPECT_EQ(filter.avoid_flags[0], 0);
  EXPECT_EQ(t.ColourAt(2, 1), Colour::Dos(6, 0));
}

TEST_F(FilterEditorTest, SpaceOnAHandEditedCellTakesOneMinusIt) {
  // A cell is flipped as one minus its value, which swaps 0 and 1. Any other number loaded from a
  // file does not settle to either: 1 - 5 is -4.
  filter.avoid_flags[0] = 5;
  Keys({Key::Of(' ')});
  Run();
  EXPECT_EQ(filter.avoid_flags[0], -4);
}

TEST_F(FilterEditorTest, SpaceOnRow14AfterTheLastStepShows300) {
  // 7 is the last step, so the next wraps to 0. min_baud has to follow the index, and the blanks
  // after "300" show that no digit of a longer rate is left.
  filter.min_baud_index = 7;
  Keys(Times(kDown, 4, {Key::Of(' ')}));
  Run();
  EXPECT_EQ(filter.min_baud_index, 0);
  EXPECT_EQ(filter.min_baud, 300);
  EXPECT_EQ(Text(14, 5, 6), "300   ");
}

TEST_F(FilterEditorTest, SpaceOnRow14StepsUp) {
  Keys(Times(kDown, 4, {Key::Of(' '), Key::Of(' '), Key::Of(' ')}));
  Run();
  EXPECT_EQ(filter.min_baud_index, 3);
  EXPECT_EQ(Text(14, 5, 6), "9600  ");
}

TEST_F(FilterEditorTest, SpaceOnRow17AfterTheLastSoftwareShowsAny) {
  // 73 is the last software in the list; the step after it wraps to 0, which stands for any.
  filter.software_choice = 73;
  Keys(Times(kDown, 5, {Key::Of(' ')}));
  Run();
  EXPECT_EQ(filter.software_choice, 0);
  EXPECT_EQ(t.Row(17), "Any" + std::string(77, ' '));
}

TEST_F(FilterEditorTest, EnterOnRow17ShowsTheNextSoftware) {
  Keys(Times(kDown, 5, {Key::Of(key::kEnter)}));
  Run();
  EXPECT_EQ(filter.software_choice, 1);
  const std::string& name = t.tables.software.names[1];
  EXPECT_EQ(t.Row(17), name + std::string(80 - name.size(), ' '));
}

TEST_F(FilterEditorTest, SpaceOnRow20InvertsSkipInactive) {
  // -1 becomes 0 on arrival and -1 again with the space, so the filter ends as it began.
  Keys({kUp, Key::Of(' ')});  // the move inverts it once, the space once more
  Run();
  EXPECT_EQ(filter.skip_inactive, -1);
  EXPECT_EQ(t.ColourAt(20, 2), Colour::Dos(4, 7));
}

TEST_F(FilterEditorTest, OtherKeysChangeNothing) {
  t.platform.Type("xq1").Press(Key::Extended(key::Scan::F2));
  Run();
  EXPECT_EQ(filter.avoid_flags[0], 0);
  EXPECT_EQ(Blinking(), (std::vector<ScreenPos>{{2, 1}}));
}

TEST_F(FilterEditorTest, HRedrawsWithTheNextHomeAreaAndTheCursorHome) {
  // The cursor is first moved to row 5, column 2, so that its return to row 2, column 1 is seen to
  // come from the redraw.
  Keys({kDown, kRight, Key::Of('H')});
  Run();
  EXPECT_EQ(geo.home_area_choice, 2);
  EXPECT_EQ(geo.home_area, "719");
  // Looks one column past the 26 characters of the old text, so any rest of it behind the shorter
  // "719" would be found.
  EXPECT_EQ(Text(11, 50, 27), "719" + std::string(24, ' '));
  EXPECT_EQ(Blinking(), (std::vector<ScreenPos>{{2, 1}}));
}

TEST_F(FilterEditorTest, HFiveTimesComesBackToTheStart) {
  // The choice runs 6, 2, 3, 4, 5, 6: choice 1 is passed over, which is why five presses and not
  // six come round. Both cases of the letter take turns, and the Right before each one puts the
  // cursor off its home cell.
  for (int i = 0; i < 5; ++i) Keys({kRight, Key::Of(i % 2 ? 'h' : 'H')});
  Run();
  EXPECT_EQ(geo.home_area_choice, 6);
  EXPECT_EQ(geo.home_area, "303 With Prefixes In 303.1");
  EXPECT_EQ(Text(11, 50, 26), "303 With Prefixes In 303.1");
  EXPECT_EQ(Blinking(), (std::vector<ScreenPos>{{2, 1}}));
}

// leaves is true only for row 23, columns 35 to 41, with buttons 1 or 2; a value of 3 does not
// count as a click on the word.
struct ClickCase {
  int row, col, buttons;
  bool leaves;
};

class FilterEditorClickTest : public FilterEditorTest,
                              public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FilterEditorClickTest, OnlyAClickOnClickmeLeaves) {
  const ClickCase& c = GetParam();
  t.platform.Click(c.row, c.col, c.buttons);
  if (c.leaves) {
    // Run would not do here: its Escape would stay in the script after the click has ended the
    // editor, and ScriptDone would be false.
    FilterEditor(t.console, filter, geo, t.settings, t.tables, style);
    EXPECT_TRUE(t.platform.ScriptDone());
  } else {
    Run();  // the Escape after the click is what ends it
  }
}

// The cases stand on both ends of the word and one cell outside on each side: columns 34 and 42,
// rows 22 and 24.
INSTANTIATE_TEST_SUITE_P(Clicks, FilterEditorClickTest,
                         ::testing::Values(ClickCase{23, 35, 1, true}, ClickCase{23, 41, 1, true},
                                           ClickCase{23, 38, 2, true}, ClickCase{23, 34, 1, false},
                                           ClickCase{23, 42, 1, false}, ClickCase{22, 35, 1, false},
                                           ClickCase{24, 35, 1, false},
                                           ClickCase{23, 35, 3, false}),
                         test::NamedBy<ClickCase>([](const ClickCase& c) {
                           return "Row " + std::to_string(c.row) + " Column " +
                                  std::to_string(c.col) + " Buttons " + std::to_string(c.buttons);
                         }));

TEST_F(FilterEditorTest, AVerticalMoveHidesThePointer) {
  Keys({kDown});
  Run();
  EXPECT_FALSE(t.platform.pointer_shown);
}

TEST_F(FilterEditorTest, AKeyAfterAVerticalMoveShowsThePointerAgain) {
  // The Down hides the pointer, and any next key, even one that changes nothing, brings it back
  // before the click is read.
  Keys({kDown, Key::Of('x')});
  t.platform.Click(23, 36);
  FilterEditor(t.console, filter, geo, t.settings, t.tables, style);
  EXPECT_TRUE(t.platform.pointer_shown);
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST_F(FilterEditorTest, AClickAfterAVerticalMoveIsIgnored) {
  Keys({kDown});
  t.platform.Click(23, 36);
  // The click does not end the editor, so it asks for another key and the empty script throws.
  EXPECT_THROW(FilterEditor(t.console, filter, geo, t.settings, t.tables, style), ScriptExhausted);
}

// The click came while nobody read the mouse: it is gone, also once the pointer is back.
TEST_F(FilterEditorTest, AClickWhileThePointerIsHiddenIsNotReadLater) {
  Keys({kDown});
  t.platform.Click(23, 36);
  Keys({Key::Of('x')});
  Run();  // the editor is still open for the Escape
}

TEST_F(FilterEditorTest, ASidewaysMoveKeepsThePointer) {
  Keys({kRight});
  // No other key is needed in between, unlike after a Down: Left and Right leave the pointer on,
  // and the click is taken at once.
  t.platform.Click(23, 36);
  FilterEditor(t.console, filter, geo, t.settings, t.tables, style);
  EXPECT_TRUE(t.platform.ScriptDone());
}

}  // namespace
}  // namespace quelt
