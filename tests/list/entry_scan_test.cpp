/*
 * Runs whole lists through the entry walk, from the line after the preamble to the end marker or
 * the end of the file. Scan writes the list, skips the preamble, then lets EntryWalk deliver
 * entries, FilterPlan judge them and FillTakenEntry complete them. The tests compare the collected
 * results with the counters. A main concern is the line read ahead after an entry, which may be
 * its continuation or the next entry and must not be lost or used twice.
 */
#include "list/entry_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "filter/filter_settings.h"
#include "filter/filter_verdict.h"
#include "list/entry_layout.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "list/list_file.h"
#include "support/console_fixture.h"
#include "support/list_lines.h"

namespace quelt {
namespace {

using test::EntryLine;

// Holds its own copies, since the entry they are taken from is filled anew at each step.
struct Taken {
  std::string phone;
  bool inactive;
  bool passed;
  std::string next_line;
  bool next_line_pending;
};

// Runs a pass the way the browser does, without drawing, and keeps what each entry looked like.
class EntryScan : public ::testing::Test {
 protected:
  std::vector<Taken> Scan(std::string_view body) {
    t.dir.Write("plimsol.lst", test::ListWithBody(body));
    LineReader list;
    EXPECT_TRUE(list.Open(t.dir / "plimsol.lst"));
    std::optional<std::string_view> line;
    // The entries start after the line beginning "(Leading". The loop also stops when the file
    // ends, so a broken preamble fails the test without running on.
    do {
      line = list.NextLine();
      EXPECT_TRUE(line);
    } while (line && !line->starts_with("(Leading"));
    // Filter and geography have to be set before Scan is called, because the plan is made here,
    // ahead of the first entry.
    const FilterPlan plan(filter, t.tables, geo);
    EntryWalk walk(list, geo);
    std::vector<Taken> taken;
    while (const std::optional<EntryWalk::Step> step = walk.Next()) {
      ++numbers_read;
      const bool passed = plan.Passes(step->entry);
      numbers_passed += passed;
      // Completes the entry whether or not it passed, so the tests can inspect rejected ones too.
      // The verdict comes first and does not depend on this step.
      FillTakenEntry(last, step->entry, step->next, geo);
      taken.push_back({last.phone, last.inactive, passed, last.next_line, last.next_line_pending});
    }
    reached_end_marker = walk.ReachedEndMarker();
    return taken;
  }

  test::ConsoleFixture t;  // the scratch directory and the code tables
  FilterSettings filter;
  Geography geo;
  // The counters add up over several scans within one test.
  int numbers_read = 0;
  int numbers_passed = 0;
  bool reached_end_marker = false;
  ListEntry last;
};

std::string Lines(std::initializer_list<std::string_view> lines) { return test::Crlf(lines); }

// Four lines count as read: the one with "555.0142" is dropped for its phone, and so is the text
// after it. Of the four, the inactive board and the one with baud code "O" are rejected, which
// leaves two.
TEST_F(EntryScan, CountsReadAndPassed) {
  geo.home_area_choice = 6;
  BuildAreaChoiceTexts(geo);
  const auto taken = Scan(Lines({
      "Boards of the front range",
      EntryLine({.phone = "303-555-0142"}),
      "",
      "*" + EntryLine({.phone = "719-555-0100"}),
      EntryLine({.phone = "555.0142"}),
      "  this line follows a bad phone and is passed over",
      EntryLine({.phone = "212-555-0199", .codes = "I OUA P B"}),
      EntryLine({.phone = "555-0177"}),
      "  BBS TYPE",
  }));
  EXPECT_EQ(numbers_read, 4);
  EXPECT_EQ(numbers_passed, 2);
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].phone, "303-555-0142");  // no prefixes listed: dialed in full
  EXPECT_TRUE(taken[0].passed);
  EXPECT_TRUE(taken[1].inactive);
  EXPECT_FALSE(taken[1].passed);
  EXPECT_FALSE(taken[2].passed);  // unknown baud class is below 300
  EXPECT_EQ(taken[3].phone, "303-555-0177");
  EXPECT_TRUE(taken[3].passed);
}

// A "*" before ordinary text looks pending to the read-ahead, but it is no entry and must then be
// dropped without being counted.
TEST_F(EntryScan, InactiveBoardsPassWhenNotSkipped) {
  filter.skip_inactive = 0;
  const auto taken = Scan(Lines({"*" + EntryLine({}), "*not an entry", "  BBS TYPE"}));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(taken[0].inactive);
  EXPECT_TRUE(taken[0].passed);
  EXPECT_EQ(numbers_passed, 1);
}

// Entries directly below one another are each first seen as the pending line of the one above, and
// all five must still be delivered. The blank line after the last is an empty continuation, so
// nothing is pending there.
TEST_F(EntryScan, ContinuationReadAhead) {
  const auto taken = Scan(Lines({
      EntryLine({}),
      "   A fine board, call after six   ",
      EntryLine({}),
      EntryLine({}),
      "*" + EntryLine({}),
      EntryLine({}),
      "",
      "  BBS TYPE",
  }));
  ASSERT_EQ(taken.size(), 5u);
  EXPECT_FALSE(taken[0].next_line_pending);
  EXPECT_EQ(taken[0].next_line, "A fine board, call after six");
  EXPECT_TRUE(taken[1].next_line_pending);
  EXPECT_TRUE(taken[2].next_line_pending);
  EXPECT_EQ(taken[2].next_line, "*" + EntryLine({}));
  EXPECT_TRUE(taken[3].inactive);
  EXPECT_FALSE(taken[4].next_line_pending);
  EXPECT_EQ(taken[4].next_line, "");
  EXPECT_EQ(numbers_read, 5);
}

// The marker is met during the read-ahead, so the walk has to remember it as pending and stop
// there, before the trailer.
TEST_F(EntryScan, EndMarkerRightAfterTheLastEntryEndsTheEntries) {
  const auto taken =
      Scan(Lines({EntryLine({}), EntryLine({}), "  BBS TYPE  baud  modem", "trailer"}));
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(taken[1].next_line_pending);
  EXPECT_EQ(numbers_read, 2);
}

// Without its end marker the entries end with the file, the entry on its last line too.
TEST_F(EntryScan, ListWithoutEndMarkerEndsWithTheFile) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t entries;
    std::string last_next_line;
  };
  const Case cases[] = {
      {"an entry last, no line end", EntryLine({}) + "\r\n" + EntryLine({}), 2, ""},
      {"an entry last, its line end", Lines({EntryLine({}), EntryLine({})}), 2, ""},
      {"a continuation last, no line end", EntryLine({}) + "\r\n note", 1, "note"},
      {"a line that is no entry last", Lines({EntryLine({}), "", "a trailer"}), 1, ""},
      {"nothing after the preamble", "", 0, ""},
  };
  for (const Case& c : cases) {
    numbers_read = 0;
    const auto taken = Scan(c.body);
    EXPECT_FALSE(reached_end_marker) << c.name;
    ASSERT_EQ(taken.size(), c.entries) << c.name;
    if (taken.empty()) continue;
    EXPECT_EQ(taken.back().next_line, c.last_next_line) << c.name;
    EXPECT_FALSE(taken.back().next_line_pending) << c.name;
  }
  // The comma expression runs the scan first and then reads the flag it sets, to show that a list
  // with its marker does report it.
  EXPECT_TRUE((Scan(Lines({EntryLine({}), "", "  BBS TYPE"})), reached_end_marker));
}

// All but the first of the 1500 entries arrive through the read-ahead, so a pending line lost or
// repeated anywhere would change the count.
TEST_F(EntryScan, ReadCountCountsEveryEntry) {
  std::string body;
  for (int i = 0; i < 1500; ++i) body += EntryLine({}) + "\r\n";
  body += "  BBS TYPE\r\n";
  const auto taken = Scan(body);
  EXPECT_EQ(taken.size(), 1500u);
  EXPECT_EQ(numbers_read, 1500);
  EXPECT_EQ(numbers_passed, 1500);
}

// Prefix 555 is listed, so the dialed form loses its area code. The number as listed has to
// survive beside it because the prefix classes of the filter judge that one.
TEST_F(EntryScan, TakeEntryLineKeepsTheListedPhone) {
  geo.home_area_choice = 6;
  BuildAreaChoiceTexts(geo);
  geo.local_prefix[555] = true;
  Scan(Lines({EntryLine({.phone = "303-555-0142"}), "  BBS TYPE"}));
  EXPECT_EQ(last.phone, "555-0142");
  EXPECT_EQ(last.list_phone, "303-555-0142");
}

// One line of the five counts. The line of bars has both column bars but no valid phone, while the
// one with a NUL in the name and a high byte among the flags is still a proper entry. NUL bytes
// must not end a line early.
TEST_F(EntryScan, AnyBytesInALine) {
  std::string nul_line = EntryLine({});
  nul_line[5] = '\0';
  nul_line[50] = '\xff';
  const auto taken = Scan(Lines({std::string(10000, 'x'), std::string(10000, '|'), nul_line,
                                 std::string("\x80\x81\0", 3), "*", "  BBS TYPE"}));
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(numbers_read, 1);
}

}  // namespace
}  // namespace quelt
