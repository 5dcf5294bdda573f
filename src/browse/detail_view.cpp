#include "browse/detail_view.h"

#include <optional>
#include <string>
#include <string_view>

#include "browse/browse_scope.h"
#include "core/code_tables.h"
#include "core/console_helpers.h"
#include "core/pens.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

constexpr int kHalfColumn = 45;
constexpr int kLastListRow = 22;
constexpr char kSquare = static_cast<char>(254);

// The pens of the detail screen, row by row.
constexpr Colour kHeaderNumberPen = Colour::Dos(15, 4);
constexpr Colour kHeaderLinePen = Colour::Dos(14, 4);
constexpr Colour kBandTextPen = Colour::Dos(0, 7);  // the name's label and the sysop row
// The board's name: tagged boards on cyan, Short List boards blinking, Boycott List in red.
constexpr Colour kNamePen = Colour::Dos(0, 7);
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
void Label(BrowseScope& p, int row, int col, std::string_view text, Colour pen) {
  Locate(p, row, col);
  Color(p, pen);
  Print(p, text);
}

void DrawHeaderRow(BrowseScope& p) {
  Locate(p, 1, 1);
  Color(p, kHeaderNumberPen);
  // A number wider than its four columns takes room from the line, so the row stays one row.
  std::string number = std::to_string(p.browser.numbers_read);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  Print(p, number + " ");
  Color(p, kHeaderLinePen);
  Print(p, Left(p.entry.line, kScreenCols - static_cast<int>(number.size()) - 1));
  Color(p, kConsolePen);
}

Colour NamePen(const BrowseScope& p) {
  const FlagAnswers& answers = p.entry.flag_answers;
  if (IsYes(answers['-'])) return kBoycottNamePen;
  const bool short_list = IsYes(answers['+']);
  if (IsTagged(p.tags, p.browser.numbers_read))
    return short_list ? kTaggedShortListNamePen : kTaggedNamePen;
  return short_list ? kShortListNamePen : kNamePen;
}

void DrawPhoneRow(BrowseScope& p) {
  Label(p, 4, 1, "PHONE:              ", kPhoneLabelPen);
  PrintLine(p, p.entry.phone);
}

void DrawComputerTypeRow(BrowseScope& p) {
  Label(p, 5, 1, "COMPUTER TYPE:      ", kComputerTypeLabelPen);
  Print(p, p.entry.computer_type_name + " (" + NumberText(p.browser.numbers_passed) + ")");
}

void DrawModemTypeField(BrowseScope& p) {
  Label(p, 5, kHalfColumn, "MODEM TYPE: ", kModemTypeLabelPen);
  Print(p, Left(p.entry.modem_maker_name, kScreenCols + 1 - p.screen().CursorCol()));
}

// The labelled fields that show one decoded text as it stands.
struct TextField {
  int row, col;
  const char* label;
  Colour pen;
  std::string ListEntry::*text;
};

constexpr TextField kTextFields[] = {
    {6, 1, "BAUD RATE(Highest): ", kBaudLabelPen, &ListEntry::baud_class_name},
    {6, kHalfColumn, "MODEM SETTINGS: ", kModemSettingsLabelPen, &ListEntry::modem_settings},
    {7, 1, "BBS TYPE:           ", kBbsTypeLabelPen, &ListEntry::software_name},
    {7, kHalfColumn, "MAILER TYPE:    ", kMailerLabelPen, &ListEntry::mailer_name},
};

void DrawTextFields(BrowseScope& p) {
  for (const TextField& f : kTextFields) {
    Label(p, f.row, f.col, f.label, f.pen);
    Print(p, p.entry.*f.text);
  }
}

void DrawStatusRow(BrowseScope& p) {
  Label(p, 8, 1, "STATUS:             ", kConsolePen);
  const bool active = IsYes(p.entry.currently_active);
  Color(p, active ? kActivePen : kInactivePen);
  Print(p, active ? "Active" : "Inactive");
  if (IsYes(p.entry.flag_answers['j'])) {
    Locate(p, 8, kHalfColumn);
    Print(p, "Carrier Verified");
  }
}

Colour RatingNumberPen(long r) {
  if (r > 9) return kTopRatingPen;
  if (r > 7) return kHighRatingPen;
  if (r < 3) return kLowRatingPen;
  return kMiddleRatingPen;
}

void DrawRatingField(BrowseScope& p) {
  const long r = RoundEven(Val(p.entry.rating));
  if (r < 1 || r > 10) return;
  Label(p, 4, kHalfColumn, "RATING (1 to 10):", kRatingLabelPen);
  Color(p, kRatingBarPen);
  Print(p, std::string(static_cast<std::size_t>(r), kSquare));
  Color(p, RatingNumberPen(r));
  Print(p, RightAligned(r, 3));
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

std::string ExtraText(const BrowseScope& p, Extra extra) {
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
  Colour pen = kFlagNamePen;
};

DescriptionItem Decorate(const BrowseScope& p, std::string text) {
  DescriptionItem item{std::move(text)};
  for (const Decoration& d : kDecorations) {
    if (!item.text.starts_with(d.head)) continue;
    if (d.pen) item.pen = *d.pen;
    if (d.keeper_before) item.text = p.settings.compiler_name + " " + item.text;
    item.text += ExtraText(p, d.extra);
  }
  return item;
}

void DrawDescription(BrowseScope& p) {
  Label(p, 11, 1, "DESCRIPTION:", kConsolePen);
  const auto& names = p.entry.flag_names;
  // An entry without flags has count 0 and "None" as its one name.
  const long count = std::max(1L, std::min(RoundEven(Val(names[0])), long{kFlagRowCount}));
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
    Color(p, item.pen);
    Print(p, Left(item.text, 40));
    ++row;
  }
  Color(p, kConsolePen);
}

void DrawContinuation(BrowseScope& p) {
  Color(p, kConsolePen);
  if (p.entry.next_line_pending) return;
  Locate(p, 10, 1);
  Color(p, kContinuationPen);
  Print(p, p.entry.next_line);
}

}  // namespace

void ShowEntryDetail(BrowseScope& p) {
  HidePointer(p);
  Color(p, kTextPen);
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

void DrawNameRow(BrowseScope& p) {
  Locate(p, 2, 1);
  Color(p, kBandTextPen);
  Print(p, "BBS NAME:           ");
  Color(p, NamePen(p));
  PrintLine(p, p.entry.name);
  Color(p, kConsolePen);
}

void DrawSysopRow(BrowseScope& p) {
  const std::string& sysop = p.entry.sysop;
  if (sysop.empty()) return;
  Locate(p, 3, 1);
  Color(p, kBandTextPen);
  const int length = static_cast<int>(sysop.size());
  if (length > 74) {
    Print(p, "w/" + sysop);
  } else {
    const int start = FitColumn(21, length, kScreenCols);
    Print(p, "SYSOP:" + std::string(static_cast<std::size_t>(start - 7), ' ') + sysop);
  }
  Color(p, kConsolePen);
}

}  // namespace quelt
