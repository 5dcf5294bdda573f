/*
 * Cuts, searches, reads and prints text for the rest of the program. The functions share no state;
 * UpperTable is filled once and handed to ContainsUpper by the caller. Positions count from 1 and
 * are checked before they reach substr or find, which count from 0. Val turns text into a double
 * and RoundEven a double into a long, while NumberText and ThreeDigits are cut from what
 * NumberWithSign prints.
 */
#include "core/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quelt {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// By hand: the list pass trims two fields of every entry, most with no blank to remove.
std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string TrimRight(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

UpperTable::UpperTable() {
  for (int c = 0; c < 256; ++c)
    table_[static_cast<std::size_t>(c)] = static_cast<char>(std::toupper(c));
}

// An empty `what` matches at once, even in an empty text.
bool ContainsUpper(std::string_view text, std::string_view what, const UpperTable& upper) {
  if (what.size() > text.size()) return false;
  for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < what.size() && upper(text[at + k]) == what[k]) ++k;
    if (k == what.size()) return true;
  }
  return false;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Mid(std::string_view text, int start, int length) {
  // A start below 1 moves to 1 without shortening the length: Mid("abc", 0, 2) is "ab".
  if (start < 1) start = 1;
  if (length <= 0 || static_cast<std::size_t>(start) > text.size()) return {};
  return std::string(
      text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

std::string MidFrom(std::string_view text, int start) {
  if (start < 1) start = 1;
  if (static_cast<std::size_t>(start) > text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(start - 1)));
}

std::string Left(std::string_view text, int length) {
  // A negative length would become a huge size_t and give the whole text.
  if (length <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(length)));
}

int InStr(std::string_view text, std::string_view what, int start) {
  if (start < 1) start = 1;
  // A start just past the end is still searched, so an empty `what` is found there: InStr("abc",
  // "", 4) is 4, but with start 5 it is 0.
  if (static_cast<std::size_t>(start - 1) > text.size()) return 0;
  const auto at = text.find(what, static_cast<std::size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

double Val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    digits = true;
  }
  // A plain whole number (the common case: prefixes, rates, counts) needs no strtod.
  const bool ends_here =
      i == text.size() || std::string_view(".eEdD").find(text[i]) == std::string_view::npos;
  if (digits && ends_here && number.size() <= 16) {
    double whole = 0;
    for (const char c : number)
      if (c >= '0' && c <= '9') whole = whole * 10 + (c - '0');
    return number[0] == '-' ? -whole : whole;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  // strtod does not know a D exponent, so it is rewritten with e: "1D3" reads as 1000. An exponent
  // letter without digits is dropped: "1E+" reads as 1.
  if (i + 1 < text.size() &&
      (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exp_digits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) &&
           exponent.size() < 8) {
      exponent += text[j++];
      exp_digits = true;
    }
    if (exp_digits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as "1e999", reads as 0, not as infinity.
  return std::isfinite(value) ? value : 0;
}

long RoundEven(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kLimit = 9.0e18;
  value = std::clamp(value, -kLimit, kLimit);
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  return static_cast<long>(std::nearbyint(value));
}

std::string NumberWithSign(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string RealWithSign(double value) {
  char buffer[32];
  // Narrowed to single precision first, then printed with up to seven significant digits: 0.25 is
  // "0.25" here and " .25" in the end.
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(static_cast<float>(value)));
  std::string text = buffer;
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);  // the program prints .5, not 0.5
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return value < 0 ? text : " " + text;
}

std::string NumberText(long value) {
  const std::string printed = NumberWithSign(value);
  // The first character goes, be it blank or minus, so -3 gives "3".
  return printed.substr(1);
}

std::string ThreeDigits(long value) {
  const std::string padded = "000" + NumberText(value);
  // 7 becomes "0007" and then "007"; 1234 keeps its last three digits, "234".
  return padded.substr(padded.size() - 3);
}

// Compares whole texts, not character by character: "5x" passes, "95" and "" do not.
bool IsDigitText(std::string_view text) { return text >= "0" && text <= "9"; }

bool IsYes(std::string_view answer) {
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

int SpanLength(int a, int b) { return std::abs(b - a) + 1; }

int FitColumn(int x, int length, int width) {
  // For x within width the second value is width - length + 1, the last start that still fits:
  // length 20 at x 70 in width 80 gives 61. A length over width starts at 1.
  const int column = std::min(x, x - length + SpanLength(width, x));
  return std::clamp(column, 1, std::max(width, 1));
}

std::string RightAligned(long value, int width) {
  std::string digits = std::to_string(value);
  // A number too wide is printed whole behind a percent sign: 12345 in width 4 gives "%12345".
  // Leaving here also keeps the subtraction below from going under zero.
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

}  // namespace quelt
