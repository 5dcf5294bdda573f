/*
 * Paints one decoded entry as a page of fixed rows. Each row sets its own place and pen, so it
 * does not depend on where the one before left the cursor. A pen stays set from one print to the
 * next, which is why a value takes its label's colours unless another pen is set, and why several
 * rows end by going back to kConsolePen. Flag names pass through a table of decorations before
 * they fill the two description columns. The name and sysop rows are also drawn on their own,
 * without the page being cleared.
 */
#include "browse/detail_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "browse/browser_state.h"
#include "core/code_tables.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/house_style.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "export/tags.h"
#include "list/list_entry.h"
#include "platform/screen_types.h"
#include "today/mapped_boards.h"

namespace quelt {
namespace {

constexpr int kHalfColumn = 45;
constexpr int kLastListRow = 22;
// Code 254 is the small filled square of the DOS character set; the cast is there because 254 does
// not fit a signed char.
constexpr char kSquare = static_cast<char>(254);

// The pens of the detail screen, row by row.
constexpr Colour kHeaderNumberPen = Colour::Dos(15, 4);
constexpr Colour kHeaderLinePen = Colour::Dos(14, 4);
constexpr Colour kBandTextPen = Colour::Dos(0, 7);  // the name's label and the sysop row
// The board's name: tagged boards on cyan, Short List boards blinking, Boycott List in red.
constexpr Colour kNamePen = Colour::Dos(0, 7);
// A foreground of 16 or more is the colour 16 lower, blinking: 16 is blinking black, 31 is
// blinking 15.
constexpr Colour kShortListNamePen = Colour::Dos(16, 7);
constexpr Colour kTaggedNamePen = Colour::Dos(15, 3);
constexpr Colour kTaggedShortListNamePen = Colour::Dos(31, 3);
constexpr Colour kBoycottNamePen = Colour::Dos(12, 0);
constexpr Colour kPhoneLabelPen = Colour::Dos(1, 7);
constexpr Colour kComputerTypeLabelPen = Colour::Dos(4, 7);
constexpr Colour kModemTypeLabelPen = Colour::Dos(2, 7);
constexpr Colour kBaudLabelPen = Colour::Dos(5, 7);
constexpr Colour kModemSettingsLabelPen = Colour::Dos(6, 7);
constexpr Colour kBbsTypeLabelPen = Colour::Dos(5, 7);
constexpr Colour kMailerLabelPen = Colour::Dos(4, 7);
constexpr Colour kRatingLabelPen = Colour::Dos(5, 7);
constexpr Colour kActivePen = Colour::Dos(15, 0);
constexpr Colour kInactivePen = Colour::Dos(31, 0);
constexpr Colour kRatingBarPen = Colour::Dos(14, 0);
constexpr Colour kTopRatingPen = Colour::Dos(31, 0);
constexpr Colour kHighRatingPen = Colour::Dos(26, 0);
constexpr Colour kMiddleRatingPen = Colour::Dos(11, 0);
constexpr Colour kLowRatingPen = Colour::Dos(28, 0);
constexpr Colour kFlagNamePen = Colour::Dos(15, 0);
constexpr Colour kIbeccFlagPen = Colour::Dos(31, 0);
constexpr Colour kShortListFlagPen = Colour::Dos(26, 0);
constexpr Colour kIdiotListFlagPen = Colour::Dos(28, 0);
constexpr Colour kBoycottListFlagPen = Colour::Dos(29, 0);
constexpr Colour kContinuationPen = Colour::Dos(11, 0);

// A label in its colours at a place. The colours stay set: the value after it is printed in
// them, as the console keeps a colour until the next one is set.
void Label(Console& con, int row, int col, std::string_view text, Colour pen) {
  Locate(con, row, col);
  Color(con, pen);
  Print(con, text);
}

void DrawHeaderRow(Console& con, const ListEntry& entry, const BrowserState& browser) {
  Locate(con, 1, 1);
  Color(con, kHeaderNumberPen);
  // A number wider than its four columns takes room from the line, so the row stays one row.
  std::string number = std::to_string(browser.numbers_read);
  // Entry 7 becomes "   7", and with the blank after it the line keeps 75 of 80 columns; entry
  // 12345 is five wide and leaves 74.
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  Print(con, number + " ");
  Color(con, kHeaderLinePen);
  Print(con, Left(entry.line, kScreenCols - static_cast<int>(number.size()) - 1));
  Color(con, kConsolePen);
}

// The Boycott List answer is tested first and hides both other marks. Tags are looked up by
// numbers_read, so that count must still belong to this entry when the row is redrawn.
Colour NamePen(const ListEntry& entry, const Tags& tags, const BrowserState& browser) {
  const FlagAnswers& answers = entry.flag_answers;
  if (IsYes(answers['-'])) return kBoycottNamePen;
  const bool short_list = IsYes(answers['+']);
  if (tags.IsTagged(browser.numbers_read))
    return short_list ? kTaggedShortListNamePen : kTaggedNamePen;
  return short_list ? kShortListNamePen : kNamePen;
}

void DrawPhoneRow(Console& con, const ListEntry& entry) {
  Label(con, 4, 1, "PHONE:              ", kPhoneLabelPen);
  PrintLine(con, entry.phone);
}

void DrawComputerTypeRow(Console& con, const ListEntry& entry, const BrowserState& browser) {
  Label(con, 5, 1, "COMPUTER TYPE:      ", kComputerTypeLabelPen);
  Print(con, entry.computer_type_name + " (" + NumberText(browser.numbers_passed) + ")");
}

void DrawModemTypeField(Console& con, const ListEntry& entry) {
  Label(con, 5, kHalfColumn, "MODEM TYPE: ", kModemTypeLabelPen);
  // The room is measured from the cursor, so it follows the label's length: twelve characters from
  // column 45 leave the cursor at 57, and 81 - 57 = 24 characters reach column 80.
  Print(con, Left(entry.modem_maker_name, kScreenCols + 1 - con.screen().CursorCol()));
}

// The labelled fields that show one decoded text as it stands.
struct TextField {
  int row, col;
  const char* label;
  Colour pen;
  // A pointer to a member lets one loop read a different field of the entry for each table row.
  std::string ListEntry::*text;
};

constexpr TextField kTextFields[] = {
    {6, 1, "BAUD RATE(Highest): ", kBaudLabelPen, &ListEntry::baud_class_name},
    {6, kHalfColumn, "MODEM SETTINGS: ", kModemSettingsLabelPen, &ListEntry::modem_settings},
    {7, 1, "BBS TYPE:           ", kBbsTypeLabelPen, &ListEntry::software_name},
    {7, kHalfColumn, "MAILER TYPE:    ", kMailerLabelPen, &ListEntry::mailer_name},
};

void DrawTextFields(Console& con, const ListEntry& entry) {
  for (const TextField& f : kTextFields) {
    Label(con, f.row, f.col, f.label, f.pen);
    Print(con, entry.*f.text);
  }
}

void DrawStatusRow(Console& con, const ListEntry& entry) {
  Label(con, 8, 1, "STATUS:             ", kConsolePen);
  const bool active = IsYes(entry.currently_active);
  Color(con, active ? kActivePen : kInactivePen);
  Print(con, active ? "Active" : "Inactive");
  // This answer has its own place here, and DrawDescription leaves out names beginning with
  // "Carrier".
  if (IsYes(entry.flag_answers['j'])) {
    Locate(con, 8, kHalfColumn);
    Print(con, "Carrier Verified");
  }
}

// The row under STATUS, blank for a board without a line in the dialing map.
void DrawTodayRow(Console& con, const ListEntry& entry, const BrowserState& browser) {
  // The label takes the first 20 columns; the value gets the rest of the row.
  constexpr int kValueWidth = kScreenCols - 20;
  const std::optional<std::string> today = TodayRowText(browser.mapped, entry.phone, kValueWidth);
  if (!today) return;
  Label(con, 9, 1, "TODAY:              ", kConsolePen);
  Color(con, kActivePen);
  Print(con, *today);
}

// The tests run from the top down and rely on the caller's range of 1 to 10: 10 is top, 8 and 9
// high, 3 to 7 middle, 1 and 2 low.
Colour RatingNumberPen(long r) {
  if (r > 9) return kTopRatingPen;
  if (r > 7) return kHighRatingPen;
  if (r < 3) return kLowRatingPen;
  return kMiddleRatingPen;
}

void DrawRatingField(Console& con, const ListEntry& entry) {
  const long r = RoundEven(Val(entry.rating));
  // Outside 1 to 10 even the label is left out. The check also keeps the cast below from turning a
  // negative number into a huge length. At most ten squares fill columns 62 to 71, with the number
  // after them.
  if (r < 1 || r > 10) return;
  Label(con, 4, kHalfColumn, "RATING (1 to 10):", kRatingLabelPen);
  Color(con, kRatingBarPen);
  Print(con, std::string(static_cast<std::size_t>(r), kSquare));
  Color(con, RatingNumberPen(r));
  Print(con, RightAligned(r, 3));
}

// How a flag name is dressed up on the description list; tests run in table order, each
// on the text as the earlier ones left it.
enum class Extra { None, Quip, AdultAge, Kicked, NoNewUsers, NodeCount };

struct Decoration {
  std::string_view head;
  std::optional<Colour> pen;  // none: keep the pen
  bool keeper_before;         // the list keeper's name goes in front
  Extra extra;
};

// The order matters: a match does not end the loop in Decorate, and a row that puts the keeper's
// name in front changes the beginning that the later rows test.
constexpr Decoration kDecorations[] = {
    {"IBECC", kIbeccFlagPen, false, Extra::Quip},
    {"Adult", std::nullopt, false, Extra::AdultAge},
    {"Short", kShortListFlagPen, true, Extra::Quip},
    {"Idiot", kIdiotListFlagPen, true, Extra::Quip},
    {"Boycott", kBoycottListFlagPen, true, Extra::Quip},
    {"Kicked", std::nullopt, false, Extra::Kicked},
    {"No New U", std::nullopt, false, Extra::NoNewUsers},
    {"Multi", std::nullopt, false, Extra::NodeCount},
};

std::string ExtraText(const Settings& settings, const HouseStyle& style, const ListEntry& entry,
                      Extra extra) {
  switch (extra) {
    case Extra::None:
      return {};
    case Extra::Quip:
      return QuipText(settings, style);
    case Extra::AdultAge:
      return settings.adult_age_text;
    case Extra::Kicked:
      return settings.kicked_suffix;
    case Extra::NoNewUsers:
      return settings.no_new_users_suffix;
    case Extra::NodeCount:
      // An answer of "4" adds "4)"; an opening parenthesis has to be in the flag name already.
      return entry.flag_answers['L'] + ")";
  }
  return {};
}

struct DescriptionItem {
  std::string text;
  Colour pen = kFlagNamePen;
};

// Takes the text by value and changes it in place. Without a matching row it comes back as it was,
// in kFlagNamePen.
DescriptionItem Decorate(const Settings& settings, const HouseStyle& style, const ListEntry& entry,
                         std::string text) {
  DescriptionItem item{std::move(text)};
  for (const Decoration& d : kDecorations) {
    if (!item.text.starts_with(d.head)) continue;
    if (d.pen) item.pen = *d.pen;
    if (d.keeper_before) item.text = settings.compiler_name + " " + item.text;
    item.text += ExtraText(settings, style, entry, d.extra);
  }
  return item;
}

void DrawDescription(Console& con, const Settings& settings, const HouseStyle& style,
                     const ListEntry& entry) {
  Label(con, 11, 1, "DESCRIPTION:", kConsolePen);
  const auto& names = entry.flag_names;
  // An entry without flags has count 0 and "None" as its one name.
  const int count = std::clamp(entry.flag_count, 1, kFlagRowCount);
  int row = 12;
  int col = 1;
  for (int i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    // A name left out here takes no row, so the column has no gaps.
    if (name.empty() || name.starts_with("Carrier")) continue;
    const DescriptionItem item = Decorate(settings, style, entry, name);
    // Rows 12 to 22 hold eleven items, so the twelfth goes to row 12, column 41. The test comes
    // before the drawing, so a column that is just full does not switch until another item needs
    // room.
    if (row > kLastListRow) {
      row = 12;
      col = col == 1 ? 41 : 1;
    }
    Locate(con, row, col);
    Color(con, item.pen);
    // Forty characters end at column 40, just short of the second column; the cut comes after
    // decorating, so added text counts too.
    Print(con, Left(item.text, 40));
    ++row;
  }
  Color(con, kConsolePen);
}

void DrawContinuation(Console& con, const ListEntry& entry) {
  Color(con, kConsolePen);
  // While the next line is still pending there is no continuation to show, and row 10 stays blank.
  if (entry.next_line_pending) return;
  Locate(con, 10, 1);
  Color(con, kContinuationPen);
  Print(con, entry.next_line);
}

}  // namespace

void ShowEntryDetail(Console& con, const Settings& settings, const ListEntry& entry,
                     const Tags& tags, const BrowserState& browser) {
  HidePointer(con);
  Color(con, kTextPen);
  // The page must be cleared before the rows are drawn: the sysop, today and rating rows may print
  // nothing, and the last entry's text would otherwise stay there.
  con.screen().Cls();
  DrawHeaderRow(con, entry, browser);
  DrawNameRow(con, entry, tags, browser);
  DrawSysopRow(con, entry);
  DrawPhoneRow(con, entry);
  DrawComputerTypeRow(con, entry, browser);
  DrawModemTypeField(con, entry);
  DrawTextFields(con, entry);
  DrawStatusRow(con, entry);
  DrawTodayRow(con, entry, browser);
  DrawRatingField(con, entry);
  DrawDescription(con, settings, browser.style, entry);
  DrawContinuation(con, entry);
}

void DrawNameRow(Console& con, const ListEntry& entry, const Tags& tags,
                 const BrowserState& browser) {
  Locate(con, 2, 1);
  Color(con, kBandTextPen);
  Print(con, "BBS NAME:           ");
  Color(con, NamePen(entry, tags, browser));
  PrintLine(con, entry.name);
  Color(con, kConsolePen);
}

void DrawSysopRow(Console& con, const ListEntry& entry) {
  const std::string& sysop = entry.sysop;
  if (sysop.empty()) return;
  Locate(con, 3, 1);
  Color(con, kBandTextPen);
  const int length = static_cast<int>(sysop.size());
  // "SYSOP:" takes six columns, so 74 characters are the most that fit beside it on 80. Longer
  // text gets the two-character "w/" instead.
  if (length > 74) {
    Print(con, "w/" + sysop);
  } else {
    const int start = FitColumn(21, length, kScreenCols);
    // The blanks bring the text to column start: at 21 there are 14 of them, in line with the
    // values of the other rows; at 7 there are none.
    Print(con, "SYSOP:" + std::string(static_cast<std::size_t>(start - 7), ' ') + sysop);
  }
  Color(con, kConsolePen);
}

}  // namespace quelt
