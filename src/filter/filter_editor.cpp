/*
 * Draws the whole filter screen once, then loops over keys, changing the caller's filter directly,
 * so Escape leaves with every change kept and nothing to undo. The cursor's row says which field
 * is meant: four rows hold one-character cells, three hold a single value. Arrows are handled
 * while waiting for a key, and other keys reach the input loop, which redraws the current field
 * before each wait. A new home area ends that loop and has the whole screen drawn again.
 */
#include "filter/filter_editor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_tables.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/house_style.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/text_helpers.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "platform/key_codes.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

// What the editor's screen draws and changes.
struct EditorScreen {
  Console& con;
  FilterSettings& filter;
  Geography& geo;
  const Settings& settings;
  const CodeTables& tables;
  const HouseStyle& style;  // how flag "i" is named
};

constexpr Colour kLabelPen = Colour::Dos(14, 4);
constexpr Colour kSetPen = Colour::Dos(15, 0);
constexpr Colour kUnsetPen = Colour::Dos(6, 0);
// The cursor pens are the set and unset pens with 16 added to the foreground (15 to 31, 6 to 22),
// so a change to one pair belongs in the other too.
constexpr Colour kSetCursorPen = Colour::Dos(31, 0);
constexpr Colour kUnsetCursorPen = Colour::Dos(22, 0);
constexpr Colour kMarkPen = Colour::Dos(4, 7);
constexpr Colour kHomeAreaPen = Colour::Dos(1, 7);
constexpr Colour kLegendPen = Colour::Dos(11, 0);
constexpr Colour kBlankPen = Colour::Dos(7, 0);

// The fields stand on rows 2, 5, 8, 11, 14, 17 and 20. MoveCursor reaches them by steps of
// kRowStep alone, so a field on a row between these could not be reached.
constexpr int kFirstRow = 2;
constexpr int kLastRow = 20;
constexpr int kRowStep = 3;
constexpr int kBaudRow = 14;
constexpr int kSoftwareRow = 17;
constexpr int kInactiveRow = 20;
constexpr int kDescriptionCol = 10;
// Columns 10 to 79, so the blanks that wipe an old description stop short of column 80.
constexpr int kDescriptionWidth = 70;
// LoadFilter clamps the saved choice to the same upper limit, written there as a number; the two
// have to change together.
constexpr int kLastSoftware = 73;
// One letter for each cell of the Classes row, so its length has to match the 6 in CellCount.
constexpr std::string_view kClassLetters = "ABL8PQ";
constexpr ScreenPos kClickme{23, 35};
constexpr std::string_view kClickmeText = "Clickme";
// The area ends on the last letter: 35 + 7 - 1 = column 41. Its key is what a click delivers, so
// the input loop needs no case for the mouse.
constexpr ClickArea kClickAreas[] = {{kClickme.row, kClickme.col,
                                      kClickme.col + static_cast<int>(kClickmeText.size()) - 1,
                                      key::kEscape}};

struct Cursor {
  int row = kFirstRow;
  int col = 1;
};

// The four rows of one-character cells and how many cells each holds.
enum class CellRow { AvoidFlags = 2, ComputerTypes = 5, MustFlags = 8, Classes = 11 };
constexpr CellRow kCellRows[] = {CellRow::AvoidFlags, CellRow::ComputerTypes, CellRow::MustFlags,
                                 CellRow::Classes};

bool IsCellRow(int row) {
  for (CellRow r : kCellRows)
    if (static_cast<int>(r) == row) return true;
  return false;
}

int CellCount(CellRow row) {
  switch (row) {
    case CellRow::AvoidFlags:
    case CellRow::MustFlags:
      return kFlagRowCount;
    case CellRow::ComputerTypes:
      return 9;
    case CellRow::Classes:
      return 6;
  }
  return 0;
}

// Answers by reference, so the empty text for a row outside the table has to be static to outlive
// the call.
const std::string& TableText(const std::vector<std::string>& texts, int row) {
  static const std::string none;
  return row >= 0 && static_cast<std::size_t>(row) < texts.size()
             ? texts[static_cast<std::size_t>(row)]
             : none;
}

// The setting behind a cell; nullptr off the cell rows or outside the row.
template <typename Filter>  // FilterSettings, or const FilterSettings to read
auto CellAt(Filter& f, Cursor c) -> decltype(&f.avoid_flags[0]) {
  // The row is checked first, since CellCount means something only for a cell row, and the column
  // before it becomes an array index. The return type follows the filter's constness: a const
  // filter gives a pointer that can't be written through.
  if (!IsCellRow(c.row) || c.col < 1 || c.col > CellCount(CellRow(c.row))) return nullptr;
  const std::size_t i = CellOfRow(c.col);
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
      return &f.avoid_flags[i];
    case CellRow::ComputerTypes:
      return &f.avoid_computer_types[i];
    case CellRow::MustFlags:
      return &f.must_flags[i];
    case CellRow::Classes:
      return &f.avoid_classes[i];
  }
  return nullptr;
}

bool CellIsSet(const FilterSettings& f, Cursor c) {
  const std::int16_t* cell = CellAt(f, c);
  // Only the value 1 counts as set; any other number read from the filter file shows as not set.
  return cell != nullptr && *cell == 1;
}

std::string CellCode(const CodeTables& tables, Cursor c) {
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
    case CellRow::MustFlags:
      // The column is the table's index as it stands, so the first cell shows entry 1 and entry 0
      // never appears in the row.
      return TableText(tables.flag.codes, c.col);
    case CellRow::ComputerTypes:
      return TableText(tables.computer_type.codes, c.col);
    case CellRow::Classes:
      return Mid(kClassLetters, c.col, 1);
  }
  return {};
}

std::string CellDescription(const CodeTables& tables, const HouseStyle& style, const Geography& geo,
                            Cursor c) {
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
    case CellRow::MustFlags:
      return ShownFlagName(tables, c.col, style);
    case CellRow::ComputerTypes:
      return TableText(tables.computer_type.names, c.col);
    case CellRow::Classes:
      return c.col >= 1 && c.col <= 6 ? geo.area_choice_texts[CellOfRow(c.col)] : std::string{};
  }
  return {};
}

void DrawCell(Console& con, const FilterSettings& filter, const CodeTables& tables, Cursor c,
              bool under_cursor) {
  const bool set = CellIsSet(filter, c);
  Color(con, under_cursor ? (set ? kSetCursorPen : kUnsetCursorPen) : (set ? kSetPen : kUnsetPen));
  PrintAt(con, c.row, c.col, CellCode(tables, c));
}

void DrawCellRow(Console& con, const FilterSettings& filter, const CodeTables& tables,
                 CellRow row) {
  for (int col = 1; col <= CellCount(row); ++col)
    DrawCell(con, filter, tables, {static_cast<int>(row), col}, false);
}

void DrawDescription(Console& con, const Geography& geo, const CodeTables& tables,
                     const HouseStyle& style, Cursor c) {
  Color(con, kTextPen);
  // Blanked first, because a shorter description would leave the end of a longer one standing. On
  // the inactive row the blanks are all that is drawn.
  PrintAt(con, c.row + 1, kDescriptionCol, std::string(kDescriptionWidth, ' '));
  PrintAt(con, c.row + 1, kDescriptionCol,
          c.row == kInactiveRow ? "" : CellDescription(tables, style, geo, c));
}

// Takes the filter as changeable because min_baud is derived here from min_baud_index. ChangeField
// moves only the index, and the redraw before the next key brings the rate into line. The text is
// padded to 5 characters, so a 4-digit rate wipes the last digit of a 5-digit one.
std::string MinBaudText(FilterSettings& f, const Settings& settings) {
  SetMinBaudFromIndex(f, settings);
  std::string text = NumberText(f.min_baud);
  if (text.size() < 5) text.resize(5, ' ');
  return text;
}

std::string SoftwareText(const FilterSettings& f, const CodeTables& tables) {
  return f.software_choice == 0 ? "Any" : TableText(tables.software.names, f.software_choice);
}

void DrawMinBaud(Console& con, FilterSettings& filter, const Settings& settings) {
  Color(con, kLabelPen);
  PrintAt(con, kBaudRow, 5, MinBaudText(filter, settings));
}

void DrawSoftware(Console& con, const FilterSettings& filter, const CodeTables& tables) {
  Color(con, kLabelPen);
  PrintAt(con, kSoftwareRow, 1, SoftwareText(filter, tables));
  // The rest of the row is cleared to remove a longer name drawn before; the black pen keeps the
  // label's background from running on to the edge.
  Color(con, kBlankPen);
  ClearToEndOfLine(con);
}

void DrawSkipInactive(Console& con, const FilterSettings& filter) {
  Color(con, kLabelPen);
  // Both answers are drawn plain, which also removes the old mark, and the chosen one is then
  // drawn over its own letters. Yes starts at column 2 and No at column 8 of this text, so the
  // positions below depend on its spacing.
  PrintAt(con, kInactiveRow, 1, " Yes   No    ");
  Color(con, kMarkPen);
  if (filter.skip_inactive != 0)
    PrintAt(con, kInactiveRow, 2, "Yes");
  else
    PrintAt(con, kInactiveRow, 8, "No");
}

void HighlightField(EditorScreen& editor, Cursor c) {
  switch (c.row) {
    case kBaudRow:
      DrawMinBaud(editor.con, editor.filter, editor.settings);
      return;
    case kSoftwareRow:
      DrawSoftware(editor.con, editor.filter, editor.tables);
      return;
    case kInactiveRow:
      DrawSkipInactive(editor.con, editor.filter);
      DrawDescription(editor.con, editor.geo, editor.tables, editor.style, c);
      return;
    default:
      if (!IsCellRow(c.row)) return;
      DrawCell(editor.con, editor.filter, editor.tables, c, true);
      DrawDescription(editor.con, editor.geo, editor.tables, editor.style, c);
  }
}

void UnhighlightField(Console& con, const FilterSettings& filter, const CodeTables& tables,
                      Cursor c) {
  // Only cells look different under the cursor; the other fields are drawn the same either way and
  // need no restoring.
  if (IsCellRow(c.row)) DrawCell(con, filter, tables, c, false);
}

struct Label {
  int row, col;
  std::string_view text;
};
constexpr Label kLabels[] = {
    {1, 1, "Avoid Flags (avoid any BBS with these flags set):"},
    {4, 1, "Computer types to avoid:"},
    {7, 1, "Must Flags (if not present, filter will skip the BBS):"},
    {10, 1, "Area codes to avoid:"},
    {10, 50, "Your Home Area code:"},
    {13, 1, "Min Baud Rate:"},
    {16, 1, "BBS Software:"},
    {19, 1, "Skip Inactive"},
};

struct LegendPart {
  Colour pen;
  std::string_view text;
};
constexpr LegendPart kLegend[] = {{kLegendPen, "(For all above flags, "},
                                  {kUnsetPen, "Brown"},
                                  {kLegendPen, " means not set, "},
                                  {kSetPen, "White"},
                                  {kLegendPen, " means set)"}};

void DrawFilterEditor(EditorScreen& editor) {
  HidePointer(editor.con);
  Color(editor.con, kTextPen);
  editor.con.screen().Cls();
  for (const Label& label : kLabels) {
    Color(editor.con, kLabelPen);
    PrintAt(editor.con, label.row, label.col, label.text);
  }
  for (CellRow row : kCellRows) DrawCellRow(editor.con, editor.filter, editor.tables, row);
  Color(editor.con, kHomeAreaPen);
  PrintAt(editor.con, 11, 50, editor.geo.home_area);
  DrawMinBaud(editor.con, editor.filter, editor.settings);
  DrawSoftware(editor.con, editor.filter, editor.tables);
  DrawSkipInactive(editor.con, editor.filter);
  Color(editor.con, kTextPen);
  PrintAt(editor.con, 22, 1, "Use arrow keys/space bar to change, then hit ESC.");
  Print(editor.con,
        "  Hit H to toggle Home Area Code.");  // too long for row 22: it flows onto row 23
  Color(editor.con, kMarkPen);
  PrintAt(editor.con, kClickme.row, kClickme.col, kClickmeText);
  Locate(editor.con, 24, 1);
  // Only the start is placed; each part continues where the one before it ended, so the order of
  // kLegend is the order on screen.
  for (const LegendPart& part : kLegend) {
    Color(editor.con, part.pen);
    Print(editor.con, part.text);
  }
  FlushKeys(editor.con);
}

// A column that has left its row comes back in at the other end.
int WrapColumn(int row, int col) {
  if (!IsCellRow(row)) return col;
  const int cells = CellCount(CellRow(row));
  if (col < 1) return cells;
  if (col > cells) return 1;
  return col;
}

// Yes is stored as -1, but any value other than 0 is taken as yes and turns to 0.
void InvertSkipInactive(FilterSettings& f) { f.skip_inactive = f.skip_inactive != 0 ? 0 : -1; }

void MoveCursor(EditorScreen& editor, Cursor& c, Arrow arrow) {
  int dx = arrow.dx;
  const bool vertical = arrow.dy != 0;
  if (vertical) {
    HidePointer(editor.con);  // stays hidden until the next key restarts the loop
    // The old cell has to be restored while c still points at it, before the row changes.
    UnhighlightField(editor.con, editor.filter, editor.tables, c);
    c.row += arrow.dy > 0 ? kRowStep : -kRowStep;
    // Wraps at both ends: 20 + 3 = 23 goes to row 2, and 2 - 3 = -1 goes to row 20.
    if (c.row > kLastRow) c.row = kFirstRow;
    if (c.row < kFirstRow) c.row = kLastRow;
    // An arrow with both directions moves by rows only.
    dx = 0;
  }
  int col = WrapColumn(c.row, c.col + dx);
  if (c.row == kInactiveRow) {
    // This row has no cells to move among, so the column is held for the next cell row.
    col = c.col;
    InvertSkipInactive(editor.filter);
  }
  if (!vertical) UnhighlightField(editor.con, editor.filter, editor.tables, c);
  c.col = col;
  HighlightField(editor, c);
}

// Waits for a key, moving the cursor on every arrow on the way; a click on "Clickme" is
// Escape.
Key NextEditorKey(EditorScreen& editor, Cursor& c) {
  for (;;) {
    const InputEvent event = WaitEvent(editor.con, kClickAreas);
    if (event.IsArrow()) MoveCursor(editor, c, event.arrow);
    if (event.IsKey()) return event.key;
  }
}

void ChangeField(FilterSettings& f, Cursor c) {
  // A cell flips between 0 and 1. CellAt gives nullptr on the single-value rows, which the switch
  // below handles.
  if (std::int16_t* cell = CellAt(f, c)) {
    *cell = static_cast<std::int16_t>(1 - *cell);
    return;
  }
  switch (c.row) {
    case kBaudRow:
      if (++f.min_baud_index >= kBaudStepCount) f.min_baud_index = 0;
      return;
    case kSoftwareRow:
      // After the last name the choice returns to 0, shown as "Any".
      if (++f.software_choice > kLastSoftware) f.software_choice = 0;
      return;
    case kInactiveRow:
      InvertSkipInactive(f);
      return;
    default:
      return;
  }
}

void NextHomeArea(Geography& geo) {
  const int next = geo.home_area_choice + 1;
  // Cycles through choices 2 to 6: 6 goes on to 2, and a choice below 2 also becomes 2.
  ChooseHomeArea(geo, next > 6 || next < 2 ? 2 : next);
}

// The cursor's field is drawn afresh before every key; the pointer shows while the key is awaited.
void ShowHighlight(EditorScreen& editor, Cursor c) {
  const HiddenPointer hidden(editor.con, PointerAfter::Shown);
  HighlightField(editor, c);
}

enum class LoopEnd { Leave, Redraw };

LoopEnd RunInputLoop(EditorScreen& editor) {
  // Starts afresh on every call, so the redraw after a new home area puts the cursor back on row
  // 2, column 1.
  Cursor c;
  for (;;) {
    ShowHighlight(editor, c);
    const Key key = NextEditorKey(editor, c);
    if (key == Key::Of(key::kEscape)) return LoopEnd::Leave;
    if (key == Key::Of('h') || key == Key::Of('H')) {
      NextHomeArea(editor.geo);
      // Only DrawFilterEditor draws the home area, so showing the new one takes a full redraw.
      return LoopEnd::Redraw;
    }
    if (key == Key::Of(' ') || key == Key::Of(key::kEnter)) ChangeField(editor.filter, c);
  }
}

}  // namespace

void FilterEditor(Console& con, FilterSettings& filter, Geography& geo, const Settings& settings,
                  const CodeTables& tables, const HouseStyle& style) {
  // Holds references only; the changes land in the caller's filter and geography.
  EditorScreen p{con, filter, geo, settings, tables, style};
  do {
    DrawFilterEditor(p);
  } while (RunInputLoop(p) == LoopEnd::Redraw);
}

}  // namespace quelt
