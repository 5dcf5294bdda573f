/*
 * Two tables of cases pin down how the text helpers read a leading number and search a text for an
 * upper-case word.
 */
#include "core/text_helpers.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

TEST(TextHelpersVal, LeadingNumber) {
  // An exponent may be marked with e or d and is dropped when no digits follow it: "1d2" reads as
  // 100, "3e" as 3.
  const struct {
    std::string_view text;
    double value;
  } cases[] = {
      {"555", 555},     {"  555 Main St", 555}, {"-12", -12},
      {"+5", 5},        {"12abc", 12},          {"abc", 0},
      {"", 0},          {"1e3", 1000},          {"12.5x", 12.5},
      {".5", 0.5},      {"2400 baud", 2400},    {"-", 0},
      {"007", 7},       {"1d2", 100},           {"3e", 3},
      {"19200", 19200},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quelt

namespace quelt {
namespace {

TEST(TextHelpers, ContainsUpperAnswersAsTheUpperCaseCopyDoes) {
  const UpperTable upper;
  const struct {
    std::string_view text, what;
  } cases[] = {
      {"The Modem Zone", "MODEM"},
      {"the modem zone", "MODEM ZONE"},
      {"modem", "MODEMS"},
      {"", ""},
      {"x", ""},
      {"abc", "ABCD"},
      {"aaab", "AAB"},
      {"\xe4\xf6 mixed", "\xe4"},
      {"tail end", "END"},
  };
  // The word goes to both sides unchanged; only the text is raised to upper case.
  for (const auto& c : cases)
    EXPECT_EQ(ContainsUpper(c.text, c.what, upper), Upper(c.text).find(c.what) != std::string::npos)
        << c.text << " / " << c.what;
}

}  // namespace
}  // namespace quelt
