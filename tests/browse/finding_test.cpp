/*
 * Checks the text helpers behind finding a board and the search that runs from entry to entry. A
 * Search holds a mode, a text and the previous name; SearchStep takes one entry line with what
 * follows it, answers Show or Skip, and updates the shown entry and the search as it goes. Since
 * that state lasts from one step to the next, several tests step more than once and read the mode
 * or previous name afterwards.
 */
#include "browse/finding.h"

#include <gtest/gtest.h>

#include "browse/browser_state.h"
#include "core/text_helpers.h"
#include "list/entry_layout.h"
#include "list/list_entry.h"
#include "support/case_name.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

// What a search reads and changes: the shown entry and the browser's search state.
struct SearchRecords : test::ConsoleFixture {
  ListEntry entry;
  BrowserState browser;
};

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
  // Replaced text can match again: a single pass over "aaaa" would leave "aa", which still holds
  // the pattern.
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "a");
  // An empty pattern leaves the text as it is.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // A replacement that holds the pattern still ends.
  EXPECT_EQ(ReplaceAll("a.b", ".", ".."), "a..b");
}

struct CompareCase {
  std::string search;
  std::string name;
  // -1 when the search text sorts before the name, 0 when they are equal, 1 when it sorts after.
  int result;
};

class SearchCompareWithNameTest : public testing::TestWithParam<CompareCase> {};

TEST_P(SearchCompareWithNameTest, ComparesUpperCaseByCodes) {
  SearchRecords t;
  t.browser.search = Search(SearchMode::None, GetParam().search);
  t.entry.name = GetParam().name;
  t.browser.search.CompareWithName(t.console, t.entry);
  EXPECT_EQ(t.browser.search.compare_result(), GetParam().result)
      << GetParam().search << " vs " << GetParam().name;
  EXPECT_EQ(t.Row(25).substr(0, GetParam().name.size() + 3), GetParam().name + " : ");
}

// The name is compared in upper case, so "MAD" equals "mad". A text that is only the start of the
// name sorts before it, as "M" does before "Mad Hatter". The zero character needs a std::string
// built by length, since a plain literal would end at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCompareWithNameTest,
    testing::Values(CompareCase{"M", "Zebra", -1}, CompareCase{"M", "Abacus", 1},
                    CompareCase{"M", "Mad Hatter", -1}, CompareCase{"MAD", "mad", 0},
                    CompareCase{"", "Abacus", -1}, CompareCase{std::string(1, '\0'), "A", -1}),
    test::NamedBy<CompareCase>([](const CompareCase& c) {
      return test::CaseWords(c.search) + " vs " + test::CaseWords(c.name);
    }));

TEST(SearchCompareWithName, ShowsBothTextsOnRow25AndClearsTheRest) {
  SearchRecords t;
  t.platform.Screen().Locate(25, 1);
  // Fills the row so that leftovers would show: the new text takes 10 columns and the other 70
  // must turn blank.
  t.platform.Screen().Print(std::string(80, 'x'));
  t.entry.name = "Abacus";
  t.browser.search = Search(SearchMode::None, "M");
  t.browser.search.CompareWithName(t.console, t.entry);
  EXPECT_EQ(t.Row(25), "Abacus : M" + std::string(70, ' '));
  EXPECT_EQ(t.ColourAt(25, 1), Colour::Dos(15, 0));
}

class SearchStepTest : public testing::Test {
 protected:
  SearchRecords t;
  void Entry(std::string line_in, std::string continuation_in, bool pending_in = false) {
    line = std::move(line_in);
    continuation = std::move(continuation_in);
    pending = pending_in;
  }
  // Uses the fields as Entry last set them, while the search and the shown entry carry over from
  // the step before.
  SearchVerdict Step() {
    return SearchStep(t.console, t.entry, t.browser, upper, line, {continuation, pending});
  }
  std::string line;
  std::string continuation;
  // True when the text in continuation is really the next entry's line, which a text search must
  // not match against.
  bool pending = false;
  const UpperTable upper;
};

TEST_F(SearchStepTest, TextSearchMatchesTheContinuationInAnyCase) {
  t.browser.search = Search(SearchMode::TextSearch, "MODEM");
  Entry("Apple Orchard", "The Modem Zone");
  EXPECT_EQ(Step(), SearchVerdict::Show);
  EXPECT_EQ(t.browser.search.mode(), SearchMode::None);
}

TEST_F(SearchStepTest, TextSearchMatchesTheEntryLineOnlyWithAContinuation) {
  t.browser.search = Search(SearchMode::TextSearch, "MODEM");
  Entry("MODEM ZONE", "");
  Step();
  EXPECT_EQ(t.browser.search.mode(), SearchMode::TextSearch);
  Entry("MODEM ZONE", "next entry line", true);
  Step();
  EXPECT_EQ(t.browser.search.mode(), SearchMode::TextSearch);
  // "files" does not hold MODEM, so this match can come only from the entry line.
  Entry("MODEM ZONE", "files");
  Step();
  EXPECT_EQ(t.browser.search.mode(), SearchMode::None);
}

TEST_F(SearchStepTest, EmptySearchTextStopsAtANonEmptyContinuation) {
  t.browser.search.ArmTextSearch();
  Entry("Any", "x");
  Step();
  EXPECT_EQ(t.browser.search.mode(), SearchMode::None);
}

TEST_F(SearchStepTest, NameJumpSkipsNamesBelowTheTargetAndTakesTheRawName) {
  t.browser.search = Search(SearchMode::NameJump, "M");
  Entry(std::string("Abacus w/Ed") + std::string(40, ' '), "");
  EXPECT_EQ(Step(), SearchVerdict::Skip);
  // The name is the line's first 28 columns as they stand, with the "w/" part and padding: 11
  // characters and 17 spaces.
  EXPECT_EQ(t.entry.name, "Abacus w/Ed" + std::string(17, ' '));
  Entry(std::string("Mad Hatter") + std::string(40, ' '), "");
  EXPECT_EQ(Step(), SearchVerdict::Show);
  // Still the entry skipped before, not the one just shown, so the caller can tell what came ahead
  // of the match.
  EXPECT_EQ(t.browser.search.previous_name(), "Abacus w/Ed" + std::string(17, ' '));
}

TEST_F(SearchStepTest, OrderCheckWaitsOnAnOutOfOrderPair) {
  t.browser.search = Search(SearchMode::NameJump, "Z", "Zebra");
  t.browser.order_check = true;
  t.entry.name = "Apple";
  Entry(std::string(40, 'B'), "");
  // The key for the wait; ScriptDone below proves that it was taken. The search text stays "Z",
  // and the B's sort below it, hence Skip.
  t.platform.Type(" ");
  EXPECT_EQ(Step(), SearchVerdict::Skip);
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_EQ(t.browser.search.text(), "Z");
}

TEST_F(SearchStepTest, OrderCheckPassesOrderedNamesWithoutAWait) {
  // The previous name "Apple" is in order with what follows. "Zebra" and the line of B's would not
  // be, so that pair must not cause a wait.
  t.browser.search = Search(SearchMode::NameJump, "Z", "Apple");
  t.browser.order_check = true;
  t.entry.name = "Zebra";
  Entry(std::string(40, 'B'), "");
  EXPECT_EQ(Step(), SearchVerdict::Skip);  // no script: a wait would throw
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST(BeginNameJump, TellsWhetherTheTargetLiesAfterTheShownEntry) {
  SearchRecords t;
  t.entry.name = "Kaleidoscope";
  t.browser.search = Search(SearchMode::None, "M");
  EXPECT_TRUE(t.browser.search.BeginNameJump(t.console, t.entry));
  // A target equal to the shown name does not lie after it, so the answer is false. The old
  // previous name "Abacus" is dropped when the jump begins.
  t.browser.search = Search(SearchMode::NameJump, "KALEIDOSCOPE", "Abacus");
  EXPECT_FALSE(t.browser.search.BeginNameJump(t.console, t.entry));
  EXPECT_EQ(t.browser.search.previous_name(), "");
}

}  // namespace
}  // namespace quelt
