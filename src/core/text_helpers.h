#pragma once
// Text and number helpers with the program's own rules: 1-based positions, numbers printed
// with a leading blank, and text read as a number the way the program reads it everywhere.
#include <array>
#include <string>
#include <string_view>

namespace quelt {

std::string Trim(std::string_view text);  // blanks only
std::string TrimRight(std::string_view text);
std::string_view TrimmedView(std::string_view text);  // Trim without a copy
std::string Upper(std::string_view text);
// Upper's mapping of one character as a table: built once, then one look-up a character.
class UpperTable {
 public:
  UpperTable();
  char operator()(char c) const { return table_[static_cast<unsigned char>(c)]; }

 private:
  std::array<char, 256> table_{};
};
// Whether what (in upper case already) occurs in Upper(text), without making that copy.
bool ContainsUpper(std::string_view text, std::string_view what, const UpperTable& upper);
std::string Lower(std::string_view text);

// 1-based, safe beyond the end: Mid("abc", 2, 5) is "bc", Mid("abc", 9, 1) is "".
std::string Mid(std::string_view text, int start, int length);
std::string MidFrom(std::string_view text, int start);
std::string Left(std::string_view text, int length);
// Position (1-based) of the first occurrence of what at or after start, 0 when none.
int InStr(std::string_view text, std::string_view what, int start = 1);

// The leading number of a text: leading blanks skipped, reading stops at the first character
// that cannot continue it, no digits gives 0.
double Val(std::string_view text);
// Nearest integer, halves to the even neighbour (as the program rounds).
long RoundEven(double value);
// A number as the program prints it: a leading blank when not negative (" 5", "-3").
std::string NumberWithSign(long value);
// A real as the program prints it: shortest form, leading blank when not negative.
std::string RealWithSign(double value);

std::string NumberText(long value);       // the digits without the leading place
std::string ThreeDigits(long value);      // "007", "303", "234"
bool IsDigitText(std::string_view text);  // compares between "0" and "9"
bool IsYes(std::string_view answer);      // begins with "Y" or "y"
int SpanLength(int a, int b);             // |b - a| + 1
int FitColumn(int x, int length, int width);
// Right-aligned in a field, as a numeric picture "####" prints it.
std::string RightAligned(long value, int width);

}  // namespace quelt
