/*
 * Builds test names from arbitrary text one byte at a time, leaving only letters, digits and
 * underscores, which gtest accepts.
 */
#include "support/case_name.h"

#include <cstdio>

namespace quelt::test {
namespace {

constexpr std::size_t kLongestName = 40;

struct SymbolName {
  char symbol;
  const char* name;
};

constexpr SymbolName kSymbolNames[] = {
    {'+', "Plus"}, {'-', "Minus"}, {'|', "Bar"},     {'!', "Bang"},  {'$', "Dollar"},
    {'&', "Amp"},  {'#', "Hash"},  {'%', "Percent"}, {'*', "Star"},  {'=', "Equals"},
    {'.', "Dot"},  {',', "Comma"}, {'/', "Slash"},   {'"', "Quote"}, {'\'', "Apos"},
    {'(', "Open"}, {')', "Close"}, {':', "Colon"},   {';', "Semi"},  {'?', "Query"},
};

std::string NameOfByte(char c) {
  for (const SymbolName& s : kSymbolNames)
    if (s.symbol == c) return s.name;
  char code[8];
  // Without the cast a negative char would be widened with its sign, and 0xE9 would no longer
  // print as "xE9".
  std::snprintf(code, sizeof code, "x%02X", static_cast<unsigned char>(c));
  return code;
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string CaseWords(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (char c : text) {
    if (IsAlnum(c) || c == '_') {
      name += c;
    } else if (c == ' ') {
      // Leading blanks vanish and a run gives one underscore, but a trailing blank still leaves
      // its own: "a " becomes "a_".
      if (!name.empty() && name.back() != '_') name += '_';
    } else {
      name += NameOfByte(c);
    }
  }
  // Texts that differ only after this cut get the same name.
  if (name.size() > kLongestName) name.resize(kLongestName);
  return name.empty() ? "Blank" : name;
}

}  // namespace quelt::test
