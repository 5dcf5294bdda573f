/*
 * Fills the readable members of an entry from its cut fields, in place. Codes go one position at a
 * time through CodeAt, which settles blanks and placeholders, and then through the code tables;
 * baud names also pass a rule list that gives a numeric rate. Flags are read twice, as named rows
 * and as one answer per letter. The sysop is text rather than a code, so it is cut out of the name
 * or the continuation, which both shrink by it. Codes and flags must therefore be cut from the
 * line before anything here runs.
 */
#include "list/entry_decoding.h"

#include <algorithm>
#include <bit>

#include "core/code_tables.h"
#include "core/house_style.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/entry_layout.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

struct BaudRule {
  std::string_view beginning;
  std::string_view rate;
  float value;  // the rate read as a number
};

// Tested in this order: "V.32b" must come before "V.32".
constexpr BaudRule kBaudRules[] = {
    {"V.22", "2400", 2400},    {"Un", "2400", 2400},      {"V.fc", "38400", 38400},
    {"V.32b", "19200", 19200}, {"V.32", "9600", 9600},    {">=9", "9600", 9600},
    {"V.te", "19200", 19200},  {"USR H", "19200", 19200}, {"V.34", "28800", 28800},
};

}  // namespace

// The first rule whose beginning fits the class name wins, so "V.32bis" gives 19200 and never
// reaches the "V.32" rule.
void DecodeBaud(ListEntry& e, const CodeTables& t) {
  e.baud_class_name = LookUpCode(t.baud_class, CodeAt(e, 3));
  const std::string& name = e.baud_class_name;
  for (const BaudRule& rule : kBaudRules) {
    if (!name.empty() && name[0] == rule.beginning[0] && name.starts_with(rule.beginning)) {
      e.baud_rate_text = rule.rate;
      e.baud_rate = rule.value;
      return;
    }
  }
  // A name no rule knows serves as its own rate text, and its number becomes the rate the filter
  // compares with the minimum.
  e.baud_rate_text = e.baud_class_name;
  e.baud_rate = static_cast<float>(Val(e.baud_rate_text));
}

void DecodeModemMaker(ListEntry& e, const CodeTables& t) {
  e.modem_maker_name = LookUpCode(t.modem_maker, CodeAt(e, 4));
}

void DecodeSoftware(ListEntry& e, const CodeTables& t) {
  e.software_name = LookUpCode(t.software, CodeAt(e, 7));
}

namespace {

std::string_view ModemSettings(const ListEntry& e) {
  if (e.codes.size() < 5) return "???";
  if (e.codes[4] == 'A') return "N81";
  if (e.codes[4] == 'B') return "E71";
  return "???";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A count letter answers the digits that follow its first occurrence, "1" without digits.
std::string CountAnswer(std::string_view flags, char letter) {
  const std::size_t at = flags.find(letter);
  if (at == std::string_view::npos) return {};
  std::size_t end = at + 1;
  while (end < flags.size() && IsDigit(flags[end])) ++end;
  // With letter F, "AF12B" answers "12" and "AFB" answers "1"; a missing letter has already
  // answered the empty string.
  return end > at + 1 ? std::string(flags.substr(at + 1, end - at - 1)) : std::string("1");
}

// The match is exact and the caller passes the word in lower case, so title_words must hold
// lower-case words without the full stop.
bool IsTitleWord(const Settings& s, std::string_view word) {
  const auto& words = s.title_words;
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::string CodeAt(const ListEntry& e, int position) {
  // A position outside the code field gives an empty code instead of reading past its end.
  if (position < 1 || static_cast<std::size_t>(position) > e.codes.size()) return {};
  char c = e.codes[static_cast<std::size_t>(position) - 1];
  switch (position) {
    case 1:
    case 5:
    case 7:
    case 9:
      if (c == ' ') c = 'O';
      break;
    case 3:
      if (c == ' ') c = '0';
      break;
    case 4:
      if (c == 'O' || c == '-') c = ' ';
      break;
    default:
      break;
  }
  return std::string(1, c);
}

void DecodeFilterFields(ListEntry& e, const CodeTables& t) {
  DecodeBaud(e, t);
  DecodeModemMaker(e, t);
  DecodeSoftware(e, t);
}

void DecodeAllCodes(ListEntry& e, const CodeTables& t) {
  e.computer_type_name = LookUpCode(t.computer_type, CodeAt(e, 1));
  DecodeBaud(e, t);
  DecodeModemMaker(e, t);
  e.modem_settings = ModemSettings(e);
  DecodeSoftware(e, t);
  e.mailer_name = LookUpCode(t.mailer, CodeAt(e, 9));
  e.currently_active = e.inactive ? "N" : "Y";
}

void DecodeFlagAnswers(ListEntry& e) {
  for (const char letter : kFlagAnswerLetters) {
    // A count letter that is absent answers an empty string, not "N" as the plain letters do.
    if (kCountLetters.find(letter) != std::string_view::npos)
      e.flag_answers[letter] = CountAnswer(e.flags, letter);
    else
      e.flag_answers[letter] = e.flags.find(letter) != std::string::npos ? "Y" : "N";
  }
}

void DecodeFlagNames(ListEntry& e, const CodeTables& t, const HouseStyle& style) {
  auto& names = e.flag_names;
  int count = 0;
  // Each step clears the lowest set bit, so rows come out ascending: bits 1 and 3 give row 1, then
  // row 3.
  for (std::uint64_t rows = FlagRowsPresent(t, e.flags); rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    if (row > kFlagRowCount) break;
    names[static_cast<std::size_t>(count++)] = ShownFlagName(t, row, style);
  }
  // Only the first slot is rewritten and the count stays 0, so readers must go by flag_count, not
  // by what the other slots hold.
  if (count == 0) names[0] = "None";
  e.flag_count = count;
}

// Positions count from 1, and 0 means not found. "Foo w/Bob. x" has its mark at 5 and its stop at
// 10: the answer is "Bob" and text keeps the rest without the stop. If "dr" is a title word, "Foo
// w/Dr. Bob. x" runs on to the second stop and answers "Dr. Bob".
std::string ExtractSysop(const Settings& s, std::string& text) {
  const int at = InStr(Lower(text), "w/");
  if (text.size() < 3 || at == 0) return {};
  const int start = at + 2;
  const int n = static_cast<int>(text.size());
  int first = 0;
  int second = 0;
  for (int i = start; i <= n && second == 0; ++i) {
    const char c = text[static_cast<std::size_t>(i) - 1];
    if (c != '.' && c != '|') continue;
    (first == 0 ? first : second) = i;
    // A bar ends the search at once, so a full stop behind it is never taken as the second end.
    if (c == '|') break;
  }
  if (second == 0) second = n + 1;
  int cut = second;
  // A title with its full stop ("Dr.") does not end the name.
  if (first != 0 && !IsTitleWord(s, Lower(Mid(text, start, SpanLength(start, first - 1)))))
    cut = first;
  std::string sysop = Mid(text, start, SpanLength(start, cut - 1));
  std::string remainder = Left(text, at - 1);
  if (cut < n) remainder += MidFrom(text, cut + 1);
  text = Trim(remainder);
  return sysop;
}

void SplitSysop(ListEntry& e, const Settings& s) {
  e.sysop = ExtractSysop(s, e.name);
  // A pending line is the next list line and not this entry's text, so it must not be searched or
  // shortened.
  if (e.sysop.empty() && !e.next_line_pending) e.sysop = ExtractSysop(s, e.next_line);
  e.sysop_note.clear();
  const std::size_t open = e.sysop.find('(');
  const std::size_t close = e.sysop.find(')');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    e.sysop_note = e.sysop.substr(open + 1, close - open - 1);
    // Everything from the opening bracket goes, including text after the closing one: "Bob (Al) x"
    // leaves "Bob" with the note "Al".
    e.sysop.erase(open);
  }
  e.sysop = Trim(e.sysop);
  e.sysop_note = Trim(e.sysop_note);
  // A further "w/" can remain after the extraction; the shown name ends before it.
  const std::size_t mark = Lower(e.name).find("w/");
  if (mark != std::string::npos) e.name.erase(mark);
}

void DecodeForDetail(ListEntry& e, const CodeTables& t, const Settings& s,
                     const HouseStyle& style) {
  // Cutting comes first because it restores the name that an earlier SplitSysop shortened and
  // refills the flags and codes read below.
  CutEntryFields(e);
  SplitSysop(e, s);
  DecodeFlagNames(e, t, style);
  DecodeFlagAnswers(e);
  DecodeAllCodes(e, t);
}

}  // namespace quelt
