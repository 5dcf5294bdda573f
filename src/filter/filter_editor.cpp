#include "filter/filter_editor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_tables.h"
#include "core/console_helpers.h"
#include "core/pens.h"
#include "core/text_helpers.h"
#include "filter/filter_scope.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr Colour kLabelPen = Colour::Dos(14, 4);
constexpr Colour kSetPen = Colour::Dos(15, 0);
constexpr Colour kUnsetPen = Colour::Dos(6, 0);
constexpr Colour kSetCursorPen = Colour::Dos(31, 0);
constexpr Colour kUnsetCursorPen = Colour::Dos(22, 0);
constexpr Colour kMarkPen = Colour::Dos(4, 7);
constexpr Colour kHomeAreaPen = Colour::Dos(1, 7);
constexpr Colour kLegendPen = Colour::Dos(11, 0);
constexpr Colour kBlankPen = Colour::Dos(7, 0);

constexpr int kFirstRow = 2;
constexpr int kLastRow = 20;
constexpr int kRowStep = 3;
constexpr int kBaudRow = 14;
constexpr int kSoftwareRow = 17;
constexpr int kInactiveRow = 20;
constexpr int kDescriptionCol = 10;
constexpr int kDescriptionWidth = 70;
constexpr int kLastSoftware = 73;
constexpr int kLastBaudIndex = 8;
constexpr std::string_view kClassLetters = "ABL8PQ";
constexpr ScreenPos kClickme{23, 35};
constexpr std::string_view kClickmeText = "Clickme";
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

const std::string& TableText(const std::vector<std::string>& texts, int row) {
  static const std::string none;
  return row >= 0 && static_cast<std::size_t>(row) < texts.size()
             ? texts[static_cast<std::size_t>(row)]
             : none;
}

// The setting behind a cell; nullptr off the cell rows or outside the row.
std::int16_t* CellAt(FilterScope& p, Cursor c) {
  if (!IsCellRow(c.row) || c.col < 1 || c.col > CellCount(CellRow(c.row))) return nullptr;
  const auto i = static_cast<std::size_t>(c.col);
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
      return &p.filter.avoid_flags[i];
    case CellRow::ComputerTypes:
      return &p.filter.avoid_computer_types[i];
    case CellRow::MustFlags:
      return &p.filter.must_flags[i];
    case CellRow::Classes:
      return &p.filter.avoid_classes[i];
  }
  return nullptr;
}

bool CellIsSet(FilterScope& p, Cursor c) {
  const std::int16_t* cell = CellAt(p, c);
  return cell != nullptr && *cell == 1;
}

std::string CellCode(const FilterScope& p, Cursor c) {
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
    case CellRow::MustFlags:
      return TableText(p.tables.flag.codes, c.col);
    case CellRow::ComputerTypes:
      return TableText(p.tables.computer_type.codes, c.col);
    case CellRow::Classes:
      return Mid(kClassLetters, c.col, 1);
  }
  return {};
}

std::string CellDescription(const FilterScope& p, Cursor c) {
  switch (CellRow(c.row)) {
    case CellRow::AvoidFlags:
    case CellRow::MustFlags:
      return TableText(p.tables.flag.names, c.col);
    case CellRow::ComputerTypes:
      return TableText(p.tables.computer_type.names, c.col);
    case CellRow::Classes:
      return c.col >= 1 && c.col <= 6 ? p.geo.area_choice_texts[static_cast<std::size_t>(c.col)]
                                      : std::string{};
  }
  return {};
}

void DrawCell(FilterScope& p, Cursor c, bool under_cursor) {
  const bool set = CellIsSet(p, c);
  Color(p, under_cursor ? (set ? kSetCursorPen : kUnsetCursorPen) : (set ? kSetPen : kUnsetPen));
  PrintAt(p, c.row, c.col, CellCode(p, c));
}

void DrawCellRow(FilterScope& p, CellRow row) {
  for (int col = 1; col <= CellCount(row); ++col) DrawCell(p, {static_cast<int>(row), col}, false);
}

void DrawDescription(FilterScope& p, Cursor c) {
  Color(p, kTextPen);
  PrintAt(p, c.row + 1, kDescriptionCol, std::string(kDescriptionWidth, ' '));
  PrintAt(p, c.row + 1, kDescriptionCol, c.row == kInactiveRow ? "" : CellDescription(p, c));
}

std::string MinBaudText(FilterScope& p) {
  SetMinBaudFromIndex(p.filter, p.settings);
  std::string text = NumberText(p.filter.min_baud);
  if (text.size() < 5) text.resize(5, ' ');
  return text;
}

std::string SoftwareText(const FilterScope& p) {
  return p.filter.software_choice == 0
             ? "Any"
             : TableText(p.tables.software.names, p.filter.software_choice);
}

void DrawMinBaud(FilterScope& p) {
  Color(p, kLabelPen);
  PrintAt(p, kBaudRow, 5, MinBaudText(p));
}

void DrawSoftware(FilterScope& p) {
  Color(p, kLabelPen);
  PrintAt(p, kSoftwareRow, 1, SoftwareText(p));
  Color(p, kBlankPen);
  ClearToEndOfLine(p);
}

void DrawSkipInactive(FilterScope& p) {
  Color(p, kLabelPen);
  PrintAt(p, kInactiveRow, 1, " Yes   No    ");
  Color(p, kMarkPen);
  if (p.filter.skip_inactive != 0)
    PrintAt(p, kInactiveRow, 2, "Yes");
  else
    PrintAt(p, kInactiveRow, 8, "No");
}

void HighlightField(FilterScope& p, Cursor c) {
  switch (c.row) {
    case kBaudRow:
      DrawMinBaud(p);
      return;
    case kSoftwareRow:
      DrawSoftware(p);
      return;
    case kInactiveRow:
      DrawSkipInactive(p);
      DrawDescription(p, c);
      return;
    default:
      if (!IsCellRow(c.row)) return;
      DrawCell(p, c, true);
      DrawDescription(p, c);
  }
}

void UnhighlightField(FilterScope& p, Cursor c) {
  if (IsCellRow(c.row)) DrawCell(p, c, false);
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

void DrawFilterEditor(FilterScope& p) {
  HidePointer(p);
  Color(p, kTextPen);
  p.screen().Cls();
  for (const Label& label : kLabels) {
    Color(p, kLabelPen);
    PrintAt(p, label.row, label.col, label.text);
  }
  for (CellRow row : kCellRows) DrawCellRow(p, row);
  Color(p, kHomeAreaPen);
  PrintAt(p, 11, 50, p.geo.home_area);
  DrawMinBaud(p);
  DrawSoftware(p);
  DrawSkipInactive(p);
  Color(p, kTextPen);
  PrintAt(p, 22, 1, "Use arrow keys/space bar to change, then hit ESC.");
  Print(p, "  Hit H to toggle Home Area Code.");  // too long for row 22: it flows onto row 23
  Color(p, kMarkPen);
  PrintAt(p, kClickme.row, kClickme.col, kClickmeText);
  Locate(p, 24, 1);
  for (const LegendPart& part : kLegend) {
    Color(p, part.pen);
    Print(p, part.text);
  }
  FlushKeys(p);
}

// A column that has left its row comes back in at the other end.
int WrapColumn(int row, int col) {
  if (!IsCellRow(row)) return col;
  const int cells = CellCount(CellRow(row));
  if (col < 1) return cells;
  if (col > cells) return 1;
  return col;
}

void InvertSkipInactive(FilterScope& p) {
  p.filter.skip_inactive = p.filter.skip_inactive != 0 ? 0 : -1;
}

void MoveCursor(FilterScope& p, Cursor& c, Arrow arrow) {
  int dx = arrow.dx;
  const bool vertical = arrow.dy != 0;
  if (vertical) {
    HidePointer(p);  // stays hidden until the next key restarts the loop
    UnhighlightField(p, c);
    c.row += arrow.dy > 0 ? kRowStep : -kRowStep;
    if (c.row > kLastRow) c.row = kFirstRow;
    if (c.row < kFirstRow) c.row = kLastRow;
    dx = 0;
  }
  int col = WrapColumn(c.row, c.col + dx);
  if (c.row == kInactiveRow) {
    col = c.col;
    InvertSkipInactive(p);
  }
  if (!vertical) UnhighlightField(p, c);
  c.col = col;
  HighlightField(p, c);
}

// Waits for a key, moving the cursor on every arrow on the way; a click on "Clickme" is
// Escape.
std::string NextEditorKey(FilterScope& p, Cursor& c) {
  for (;;) {
    const InputEvent event = WaitEvent(p, kClickAreas);
    if (event.IsArrow()) MoveCursor(p, c, event.arrow);
    if (event.IsKey()) return event.key;
  }
}

void ChangeField(FilterScope& p, Cursor c) {
  if (std::int16_t* cell = CellAt(p, c)) {
    *cell = static_cast<std::int16_t>(1 - *cell);
    return;
  }
  switch (c.row) {
    case kBaudRow:
      if (++p.filter.min_baud_index > kLastBaudIndex) p.filter.min_baud_index = 1;
      return;
    case kSoftwareRow:
      if (++p.filter.software_choice > kLastSoftware) p.filter.software_choice = 0;
      return;
    case kInactiveRow:
      InvertSkipInactive(p);
      return;
    default:
      return;
  }
}

void NextHomeArea(FilterScope& p) {
  const int next = p.geo.home_area_choice + 1;
  ChooseHomeArea(p.geo, next > 6 || next < 2 ? 2 : next);
}

// The cursor's field is drawn afresh before every key; the pointer shows while the key is awaited.
void ShowHighlight(FilterScope& p, Cursor c) {
  const HiddenPointer hidden(p, PointerAfter::Shown);
  HighlightField(p, c);
}

enum class LoopEnd { Leave, Redraw };

LoopEnd RunInputLoop(FilterScope& p) {
  Cursor c;
  for (;;) {
    ShowHighlight(p, c);
    const std::string key = NextEditorKey(p, c);
    if (key == key::Char(key::kEscape)) return LoopEnd::Leave;
    if (key == "h" || key == "H") {
      NextHomeArea(p);
      return LoopEnd::Redraw;
    }
    if (key == " " || key == key::Char(key::kEnter)) ChangeField(p, c);
  }
}

}  // namespace

void FilterEditor(FilterScope& p) {
  do {
    DrawFilterEditor(p);
  } while (RunInputLoop(p) == LoopEnd::Redraw);
}

}  // namespace quelt
