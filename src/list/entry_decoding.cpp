#include "list/entry_decoding.h"

#include <algorithm>

#include "app/program.h"
#include "core/text_helpers.h"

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

void DecodeBaud(Program& p) {
  ListEntry& e = p.entry;
  e.baud_class_name = LookUpCode(p.tables.baud_class, CodeAt(e, 3));
  const std::string& name = e.baud_class_name;
  for (const BaudRule& rule : kBaudRules) {
    if (!name.empty() && name[0] == rule.beginning[0] && name.starts_with(rule.beginning)) {
      e.baud_rate_text = rule.rate;
      e.baud_rate = rule.value;
      return;
    }
  }
  e.baud_rate_text = e.baud_class_name;
  e.baud_rate = static_cast<float>(Val(e.baud_rate_text));
}

void DecodeModemMaker(Program& p) {
  p.entry.modem_maker_name = LookUpCode(p.tables.modem_maker, CodeAt(p.entry, 4));
}

void DecodeSoftware(Program& p) {
  p.entry.software_name = LookUpCode(p.tables.software, CodeAt(p.entry, 7));
}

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
  return end > at + 1 ? std::string(flags.substr(at + 1, end - at - 1)) : std::string("1");
}

bool IsTitleWord(const Program& p, std::string_view word) {
  const auto& words = p.settings.title_words;
  return std::find(words.begin() + 1, words.end(), word) != words.end();
}

}  // namespace

std::string CodeAt(const ListEntry& e, int position) {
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

void DecodeFilterFields(Program& p) {
  DecodeBaud(p);
  DecodeModemMaker(p);
  DecodeSoftware(p);
}

void DecodeAllCodes(Program& p) {
  ListEntry& e = p.entry;
  e.computer_type_name = LookUpCode(p.tables.computer_type, CodeAt(e, 1));
  DecodeBaud(p);
  DecodeModemMaker(p);
  e.modem_settings = ModemSettings(e);
  DecodeSoftware(p);
  e.mailer_name = LookUpCode(p.tables.mailer, CodeAt(e, 9));
  e.currently_active = e.inactive ? "N" : "Y";
}

void DecodeFlagAnswers(ListEntry& e) {
  for (const char letter : kFlagAnswerLetters) {
    if (kCountLetters.find(letter) != std::string_view::npos)
      e.flag_answers[letter] = CountAnswer(e.flags, letter);
    else
      e.flag_answers[letter] = e.flags.find(letter) != std::string::npos ? "Y" : "N";
  }
}

std::string ExtractSysop(Program& p, std::string& text) {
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
    if (c == '|') break;
  }
  if (second == 0) second = n + 1;
  int cut = second;
  // A title with its full stop ("Dr.") does not end the name.
  if (first != 0 && !IsTitleWord(p, Lower(Mid(text, start, SpanLength(start, first - 1)))))
    cut = first;
  std::string sysop = Mid(text, start, SpanLength(start, cut - 1));
  std::string remainder = Left(text, at - 1);
  if (cut < n) remainder += MidFrom(text, cut + 1);
  text = Trim(remainder);
  return sysop;
}

void SplitSysop(Program& p) {
  ListEntry& e = p.entry;
  e.sysop = ExtractSysop(p, e.name);
  if (e.sysop.empty() && !e.next_line_pending) e.sysop = ExtractSysop(p, e.next_line);
  e.sysop_note.clear();
  const std::size_t open = e.sysop.find('(');
  const std::size_t close = e.sysop.find(')');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    e.sysop_note = e.sysop.substr(open + 1, close - open - 1);
    e.sysop.erase(open);
  }
  e.sysop = Trim(e.sysop);
  e.sysop_note = Trim(e.sysop_note);
  const std::size_t mark = Lower(e.name).find("w/");
  if (mark != std::string::npos) e.name.erase(mark);
}

}  // namespace quelt
