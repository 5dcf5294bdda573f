#include "browse/finding.h"

#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "support/case_name.h"
#include "support/test_program.h"

namespace quelt {
namespace {

struct NormalizeCase {
  const char* name;
  const char* key;
};

class NormalizeNameTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeNameTest, GivesTheSortKey) {
  EXPECT_EQ(NormalizeName(GetParam().name), GetParam().key) << "name: " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NormalizeNameTest,
    testing::Values(NormalizeCase{"The_Zoo, The (John)", "THEZOO1"},
                    NormalizeCase{"Bit Line 7 w/ Sam", "BITLINE007"},
                    NormalizeCase{"Online Express", "ONLINEEXPRESS"},
                    NormalizeCase{"Lighthouse, A", "LIGHTHOUSE0"},
                    NormalizeCase{"Alpine Node Line 10 more", "ALPINENODELINE010"},
                    NormalizeCase{"Hotline 1234", "HOTLINE1234"}, NormalizeCase{"", ""}),
    test::NamedBy<NormalizeCase>([](const NormalizeCase& c) { return c.name; }));

TEST(ReplaceAll, ReplacesEveryOccurrenceFromTheStart) {
  EXPECT_EQ(ReplaceAll("a__b_c", "_", " "), "a  b c");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "a");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // A replacement that holds the pattern still ends.
  EXPECT_EQ(ReplaceAll("a.b", ".", ".."), "a..b");
}

struct CompareCase {
  std::string search;
  std::string name;
  int result;
};

class CompareSearchWithNameTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareSearchWithNameTest, ComparesUpperCaseByCodes) {
  test::TestProgram t;
  t.program.browser.search_text = GetParam().search;
  t.program.entry.name = GetParam().name;
  CompareSearchWithName(t.program.console, t.program.entry, t.program.browser);
  EXPECT_EQ(t.program.browser.compare_result, GetParam().result)
      << GetParam().search << " vs " << GetParam().name;
  EXPECT_EQ(t.Row(25).substr(0, GetParam().name.size() + 3), GetParam().name + " : ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareSearchWithNameTest,
    testing::Values(CompareCase{"M", "Zebra", -1}, CompareCase{"M", "Abacus", 1},
                    CompareCase{"M", "Mad Hatter", -1}, CompareCase{"MAD", "mad", 0},
                    CompareCase{"", "Abacus", -1}, CompareCase{std::string(1, '\0'), "A", -1}),
    test::NamedBy<CompareCase>([](const CompareCase& c) {
      return test::CaseWords(c.search) + " vs " + test::CaseWords(c.name);
    }));

TEST(CompareSearchWithName, ShowsBothTextsOnRow25AndClearsTheRest) {
  test::TestProgram t;
  t.platform.Screen().Locate(25, 1);
  t.platform.Screen().Print(std::string(80, 'x'));
  t.program.entry.name = "Abacus";
  t.program.browser.search_text = "M";
  CompareSearchWithName(t.program.console, t.program.entry, t.program.browser);
  EXPECT_EQ(t.Row(25), "Abacus : M" + std::string(70, ' '));
  EXPECT_EQ(t.ColourAt(25, 1), Colour::Dos(15, 0));
}

class SearchStepTest : public testing::Test {
 protected:
  test::TestProgram t;
  Program& p = t.program;
  void Entry(std::string line_in, std::string continuation_in, bool pending_in = false) {
    line = std::move(line_in);
    continuation = std::move(continuation_in);
    pending = pending_in;
  }
  SearchVerdict Step() {
    return SearchStep(p.console, p.entry, p.browser, upper, line, {continuation, pending});
  }
  std::string line;
  std::string continuation;
  bool pending = false;
  const UpperTable upper;
};

TEST_F(SearchStepTest, TextSearchMatchesTheContinuationInAnyCase) {
  p.browser.search_mode = SearchMode::TextSearch;
  p.browser.search_text = "MODEM";
  Entry("Apple Orchard", "The Modem Zone");
  EXPECT_EQ(Step(), SearchVerdict::Show);
  EXPECT_EQ(p.browser.search_mode, SearchMode::None);
}

TEST_F(SearchStepTest, TextSearchMatchesTheEntryLineOnlyWithAContinuation) {
  p.browser.search_mode = SearchMode::TextSearch;
  p.browser.search_text = "MODEM";
  Entry("MODEM ZONE", "");
  Step();
  EXPECT_EQ(p.browser.search_mode, SearchMode::TextSearch);
  Entry("MODEM ZONE", "next entry line", true);
  Step();
  EXPECT_EQ(p.browser.search_mode, SearchMode::TextSearch);
  Entry("MODEM ZONE", "files");
  Step();
  EXPECT_EQ(p.browser.search_mode, SearchMode::None);
}

TEST_F(SearchStepTest, EmptySearchTextStopsAtANonEmptyContinuation) {
  p.browser.search_mode = SearchMode::TextSearch;
  Entry("Any", "x");
  Step();
  EXPECT_EQ(p.browser.search_mode, SearchMode::None);
}

TEST_F(SearchStepTest, NameJumpSkipsNamesBelowTheTargetAndTakesTheRawName) {
  p.browser.search_mode = SearchMode::NameJump;
  p.browser.search_text = "M";
  Entry(std::string("Abacus w/Ed") + std::string(40, ' '), "");
  EXPECT_EQ(Step(), SearchVerdict::Skip);
  EXPECT_EQ(p.entry.name, "Abacus w/Ed" + std::string(17, ' '));
  Entry(std::string("Mad Hatter") + std::string(40, ' '), "");
  EXPECT_EQ(Step(), SearchVerdict::Show);
  EXPECT_EQ(p.browser.previous_name, "Abacus w/Ed" + std::string(17, ' '));
}

TEST_F(SearchStepTest, OrderCheckWaitsOnAnOutOfOrderPair) {
  p.browser.search_mode = SearchMode::NameJump;
  p.browser.order_check = true;
  p.browser.search_text = "Z";
  p.browser.previous_name = "Zebra";
  p.entry.name = "Apple";
  Entry(std::string(40, 'B'), "");
  t.platform.Type(" ");
  EXPECT_EQ(Step(), SearchVerdict::Skip);
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_EQ(p.browser.search_text, "Z");
}

TEST_F(SearchStepTest, OrderCheckPassesOrderedNamesWithoutAWait) {
  p.browser.search_mode = SearchMode::NameJump;
  p.browser.order_check = true;
  p.browser.search_text = "Z";
  p.browser.previous_name = "Apple";
  p.entry.name = "Zebra";
  Entry(std::string(40, 'B'), "");
  EXPECT_EQ(Step(), SearchVerdict::Skip);  // no script: a wait would throw
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST(BeginNameJump, TellsWhetherTheTargetLiesAfterTheShownEntry) {
  test::TestProgram t;
  t.program.entry.name = "Kaleidoscope";
  t.program.browser.search_text = "M";
  EXPECT_TRUE(BeginNameJump(t.program.console, t.program.entry, t.program.browser));
  t.program.browser.search_text = "KALEIDOSCOPE";
  EXPECT_FALSE(BeginNameJump(t.program.console, t.program.entry, t.program.browser));
  EXPECT_EQ(t.program.browser.previous_name, "");
}

}  // namespace
}  // namespace quelt
