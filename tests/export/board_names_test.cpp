/*
 * Checks that boards whose names are equal under a caller's key function still end up with
 * different names. Each case feeds its boards in order to one DistinctNames, so what was given
 * earlier decides what a later board gets.
 */
#include "export/board_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quelt {
namespace {

// Folds ASCII letters alone, independent of the locale; other bytes stay as they are.
std::string Lowered(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return key;
}

struct NamesCase {
  const char* name;
  std::vector<std::pair<long, std::string>> boards;
  std::vector<std::string> given;
};

class DistinctNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(DistinctNamesTest, EachBoardGetsANameOfItsOwn) {
  DistinctNames names(Lowered);
  std::vector<std::string> given;
  for (const auto& [number, name] : GetParam().boards) given.push_back(names.Give(number, name));
  EXPECT_EQ(given, GetParam().given);
}

// A taken name gets " #" and the board's own number, again if need be: board 3 finds both "A" and
// "A #3" taken and becomes "A #3 #3".
const NamesCase kNames[] = {
    {"DistinctNamesStay", {{1, "A"}, {2, "B"}}, {"A", "B"}},
    {"ASecondNameGetsItsNumber",
     {{1, "2400 Club"}, {4, "2400 club"}, {9, "2400 Club"}},
     {"2400 Club", "2400 club #4", "2400 Club #9"}},
    {"AnOwnNameLikeANumberedOneBefore",
     {{1, "A #3"}, {2, "A"}, {3, "A"}},
     {"A #3", "A", "A #3 #3"}},
    {"AnOwnNameLikeANumberedOneAfter", {{1, "A"}, {2, "A"}, {5, "A #2"}}, {"A", "A #2", "A #2 #5"}},
    {"ANumberThatWasNotGivenIsAName", {{1, "A"}, {5, "A #2"}}, {"A", "A #2"}},
};

INSTANTIATE_TEST_SUITE_P(Names, DistinctNamesTest, ::testing::ValuesIn(kNames),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quelt
