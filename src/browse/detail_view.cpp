#include "browse/detail_view.h"

#include <string>
#include <string_view>

#include "app/program.h"
#include "core/console_helpers.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

constexpr int kHalfColumn = 45;
constexpr int kLastListRow = 22;
constexpr char kSquare = static_cast<char>(254);

// A label in its colours at a place. The colours stay set: the value after it is printed in
// them, as the console keeps a colour until the next one is set.
void Label(Program& p, int row, int col, std::string_view text, int fg, int bg) {
  Locate(p, row, col);
  Color(p, fg, bg);
  Print(p, text);
}

void DrawHeaderRow(Program& p) {
  Locate(p, 1, 1);
  Color(p, 15, 4);
  // A number wider than its four columns takes room from the line, so the row stays one row.
  std::string number = std::to_string(p.browser.numbers_read);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  Print(p, number + " ");
  Color(p, 14, 4);
  Print(p, Left(p.entry.line, kScreenCols - static_cast<int>(number.size()) - 1));
  Color(p, 7, 0);
}

Colour NameColour(const Program& p) {
  const FlagAnswers& answers = p.entry.flag_answers;
  int fg = IsYes(answers['+']) ? 16 : 0;
  int bg = 7;
  if (IsTagged(p.tags, p.browser.numbers_read)) {
    bg = 3;
    fg += 15;
  }
  if (IsYes(answers['-'])) return Colour::Dos(12, 0);
  return Colour::Dos(fg, bg);
}

void DrawPhoneRow(Program& p) {
  Label(p, 4, 1, "PHONE:              ", 1, 7);
  PrintLine(p, p.entry.phone);
}

void DrawComputerTypeRow(Program& p) {
  Label(p, 5, 1, "COMPUTER TYPE:      ", 4, 7);
  Print(p, p.entry.computer_type_name + " (" + NumberText(p.browser.numbers_passed) + ")");
}

void DrawModemTypeField(Program& p) {
  Label(p, 5, kHalfColumn, "MODEM TYPE: ", 2, 7);
  Print(p, Left(p.entry.modem_maker_name, kScreenCols + 1 - p.screen().CursorCol()));
}

// The labelled fields that show one decoded text as it stands.
struct TextField {
  int row, col;
  const char* label;
  int fg, bg;
  std::string ListEntry::*text;
};

constexpr TextField kTextFields[] = {
    {6, 1, "BAUD RATE(Highest): ", 5, 7, &ListEntry::baud_class_name},
    {6, kHalfColumn, "MODEM SETTINGS: ", 6, 7, &ListEntry::modem_settings},
    {7, 1, "BBS TYPE:           ", 5, 7, &ListEntry::software_name},
    {7, kHalfColumn, "MAILER TYPE:    ", 4, 7, &ListEntry::mailer_name},
};

void DrawTextFields(Program& p) {
  for (const TextField& f : kTextFields) {
    Label(p, f.row, f.col, f.label, f.fg, f.bg);
    Print(p, p.entry.*f.text);
  }
}

void DrawStatusRow(Program& p) {
  Label(p, 8, 1, "STATUS:             ", 7, 0);
  const bool active = IsYes(p.entry.currently_active);
  Color(p, active ? 15 : 31, 0);
  Print(p, active ? "Active" : "Inactive");
  if (IsYes(p.entry.flag_answers['j'])) {
    Locate(p, 8, kHalfColumn);
    Print(p, "Carrier Verified");
  }
}

int RatingNumberColour(long r) {
  if (r > 9) return 31;
  if (r > 7) return 26;
  if (r < 3) return 28;
  return 11;
}

void DrawRatingField(Program& p) {
  const long r = RoundEven(Val(p.entry.rating));
  if (r < 1 || r > 10) return;
  Label(p, 4, kHalfColumn, "RATING (1 to 10):", 5, 7);
  Color(p, 14, 0);
  Print(p, std::string(static_cast<std::size_t>(r), kSquare));
  Color(p, RatingNumberColour(r), 0);
  Print(p, RightAligned(r, 3));
}

// How a flag name is dressed up on the description list; tests run in table order, each
// on the text as the earlier ones left it.
enum class Extra { None, Quip, AdultAge, Kicked, NoNewUsers, NodeCount };

struct Decoration {
  std::string_view head;
  int colour;          // 0: keep the colour
  bool keeper_before;  // the list keeper's name goes in front
  Extra extra;
};

constexpr Decoration kDecorations[] = {
    {"IBECC", 31, false, Extra::Quip},         {"Adult", 0, false, Extra::AdultAge},
    {"Short", 26, true, Extra::Quip},          {"Idiot", 28, true, Extra::Quip},
    {"Boycott", 29, true, Extra::Quip},        {"Kicked", 0, false, Extra::Kicked},
    {"No New U", 0, false, Extra::NoNewUsers}, {"Multi", 0, false, Extra::NodeCount},
};

std::string ExtraText(const Program& p, Extra extra) {
  const Settings& s = p.settings;
  switch (extra) {
    case Extra::None:
      return {};
    case Extra::Quip:
      return s.house_style ? " " + s.quip_long : std::string();
    case Extra::AdultAge:
      return s.adult_age_text;
    case Extra::Kicked:
      return s.kicked_suffix;
    case Extra::NoNewUsers:
      return s.no_new_users_suffix;
    case Extra::NodeCount:
      return p.entry.flag_answers['L'] + ")";
  }
  return {};
}

struct DescriptionItem {
  std::string text;
  int colour = 15;
};

DescriptionItem Decorate(const Program& p, std::string text) {
  DescriptionItem item{std::move(text)};
  for (const Decoration& d : kDecorations) {
    if (!item.text.starts_with(d.head)) continue;
    if (d.colour != 0) item.colour = d.colour;
    if (d.keeper_before) item.text = p.settings.compiler_name + " " + item.text;
    item.text += ExtraText(p, d.extra);
  }
  return item;
}

void DrawDescription(Program& p) {
  Label(p, 11, 1, "DESCRIPTION:", 7, 0);
  const auto& names = p.entry.flag_names;
  // An entry without flags has count 0 and "None" as its one name.
  const long count = std::max(1L, std::min(RoundEven(Val(names[0])), 61L));
  int row = 12;
  int col = 1;
  for (long i = 1; i <= count; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    if (name.empty() || name.starts_with("Carrier")) continue;
    const DescriptionItem item = Decorate(p, name);
    if (row > kLastListRow) {
      row = 12;
      col = col == 1 ? 41 : 1;
    }
    Locate(p, row, col);
    Color(p, item.colour, 0);
    Print(p, Left(item.text, 40));
    ++row;
  }
  Color(p, 7, 0);
}

void DrawContinuation(Program& p) {
  Color(p, 7, 0);
  if (p.entry.next_line_pending) return;
  Locate(p, 10, 1);
  Color(p, 11, 0);
  Print(p, p.entry.next_line);
}

}  // namespace

void ShowEntryDetail(Program& p) {
  HidePointer(p);
  Color(p, 15, 0);
  p.screen().Cls();
  DrawHeaderRow(p);
  DrawNameRow(p);
  DrawSysopRow(p);
  DrawPhoneRow(p);
  DrawComputerTypeRow(p);
  DrawModemTypeField(p);
  DrawTextFields(p);
  DrawStatusRow(p);
  DrawRatingField(p);
  DrawDescription(p);
  DrawContinuation(p);
}

void DrawNameRow(Program& p) {
  Locate(p, 2, 1);
  Color(p, 0, 7);
  Print(p, "BBS NAME:           ");
  p.screen().SetColour(NameColour(p));
  PrintLine(p, p.entry.name);
  Color(p, 7, 0);
}

void DrawSysopRow(Program& p) {
  const std::string& sysop = p.entry.sysop;
  if (sysop.empty()) return;
  Locate(p, 3, 1);
  Color(p, 0, 7);
  const int length = static_cast<int>(sysop.size());
  if (length > 74) {
    Print(p, "w/" + sysop);
  } else {
    const int start = FitColumn(21, length, kScreenCols);
    Print(p, "SYSOP:" + std::string(static_cast<std::size_t>(start - 7), ' ') + sysop);
  }
  Color(p, 7, 0);
}

}  // namespace quelt
