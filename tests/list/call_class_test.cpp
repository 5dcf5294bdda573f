/*
 * Checks how a phone number gets its call class and how it is rewritten for dialing from the
 * chosen home area. Both depend on the Geography: ClassifyNumber on its area codes,
 * RewriteForDialing also on the listed prefixes and the home choice. A changed choice takes effect
 * after BuildAreaChoiceTexts, so the tests call that before they rewrite.
 */
#include "list/call_class.h"

#include <gtest/gtest.h>

#include "list/geography.h"

namespace quelt {
namespace {

// The default geography with prefixes 555 and 556 listed.
class CallClassTest : public ::testing::Test {
 protected:
  CallClassTest() {
    geo.local_prefix[555] = true;
    geo.local_prefix[556] = true;
  }

  void ChooseHome(int choice) {
    geo.home_area_choice = choice;
    BuildAreaChoiceTexts(geo);
  }

  std::string Dialed(std::string_view phone) { return RewriteForDialing(phone, geo); }

  Geography geo;
};

// The area code counts only in a number of full length. "800-0142" and "719-0142" have seven
// digits, so their first three are an exchange and the number belongs to the home area.
TEST_F(CallClassTest, ExactlyOneClass) {
  const struct {
    std::string_view phone;
    bool home, second, long_distance, toll_free;
  } cases[] = {
      {"303-555-0142", true, false, false, false}, {"555-0142", true, false, false, false},
      {"719-555-0142", false, true, false, false}, {"800-555-0142", false, false, false, true},
      {"212-555-0142", false, false, true, false}, {"800-0142", true, false, false, false},
      {"719-0142", true, false, false, false},
  };
  for (const auto& c : cases) {
    const CallClass got = ClassifyNumber(c.phone, geo);
    EXPECT_EQ(got.in_home_area, c.home) << c.phone;
    EXPECT_EQ(got.in_second_area, c.second) << c.phone;
    EXPECT_EQ(got.long_distance, c.long_distance) << c.phone;
    EXPECT_EQ(got.toll_free, c.toll_free) << c.phone;
  }
}

struct DialCase {
  int choice;
  std::string_view phone;
  std::string_view dialed;
};

TEST_F(CallClassTest, RewriteForEachChoice) {
  // Choice 6 dials listed 303 prefixes short and puts 303 before unlisted ones; choice 5 does the
  // reverse, and choice 1 shortens the unlisted 557 as well. Choices 2 and 4 drop 719 and 800, and
  // choice 3 shortens nothing. Bare numbers gain "303-" wherever they would not be local.
  const DialCase cases[] = {
      {6, "303-555-0142", "555-0142"},     {6, "303-557-0142", "303-557-0142"},
      {6, "557-0142", "303-557-0142"},     {6, "555-0142", "555-0142"},
      {6, "212-555-0142", "212-555-0142"}, {5, "303-555-0142", "303-555-0142"},
      {5, "303-557-0142", "557-0142"},     {5, "557-0142", "557-0142"},
      {5, "555-0142", "303-555-0142"},     {2, "719-557-0142", "557-0142"},
      {2, "555-0142", "303-555-0142"},     {2, "303-555-0142", "303-555-0142"},
      {3, "303-555-0142", "303-555-0142"}, {3, "719-555-0142", "719-555-0142"},
      {3, "555-0142", "303-555-0142"},     {4, "800-555-0142", "555-0142"},
      {4, "557-0142", "303-557-0142"},     {4, "303-555-0142", "303-555-0142"},
      {1, "303-557-0142", "557-0142"},     {1, "557-0142", "557-0142"},
  };
  for (const auto& c : cases) {
    ChooseHome(c.choice);
    EXPECT_EQ(Dialed(c.phone), c.dialed) << "choice " << c.choice << ": " << c.phone;
  }
}

// The dialing prefix is placed before a bare number as it stands, whatever its length, with a
// hyphen between.
TEST_F(CallClassTest, LongerDialingPrefix) {
  geo.dial_area_prefix = "1-303";
  ChooseHome(6);
  EXPECT_EQ(Dialed("557-0142"), "1-303-557-0142");
}

TEST_F(CallClassTest, PrefixOutsideTheTableIsNotListed) {
  // Cell 0 is set so that the two odd inputs differ: "-01" reads as -1 and must be refused before
  // it indexes the table, while "abc" reads as 0 and finds this cell.
  geo.local_prefix[0] = true;
  EXPECT_FALSE(PrefixListed(geo, "-01"));
  EXPECT_TRUE(PrefixListed(geo, "abc"));  // no digits reads as 0
  EXPECT_TRUE(PrefixListed(geo, "555"));
  EXPECT_FALSE(PrefixListed(geo, "557"));
  EXPECT_EQ(ExchangePrefix("303-555-0142"), "555");
  EXPECT_EQ(ExchangePrefix("556-0142"), "556");
}

}  // namespace
}  // namespace quelt
