#include "list/entry_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/program_exit.h"
#include "list/entry_layout.h"
#include "list/geography.h"
#include "support/list_lines.h"
#include "support/test_program.h"

namespace quelt {
namespace {

using test::EntryLine;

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
    EXPECT_TRUE(p.browser.list.Open(t.dir / "plimsol.lst"));
    std::string& line = p.entry.line;
    do {
      EXPECT_TRUE(p.browser.list.ReadLine(line));
    } while (!line.starts_with("(Leading"));
    line.clear();
    std::vector<Taken> taken;
    for (;;) {
      while (line.empty() && p.browser.list.ReadLine(line)) {
      }
      if (line.empty()) throw ProgramExit{};
      if (IsEndMarker(line)) break;
      if (TakeEntryLine(p)) {
        FilterStep(p);
        const ListEntry& e = p.entry;
        taken.push_back(
            {e.phone, e.inactive, p.browser.entry_passed, e.next_line, e.next_line_pending});
      }
      line = p.entry.next_line_pending ? p.entry.next_line : "";
    }
    return taken;
  }

  test::TestProgram t;
  Program& p = t.program;
};

std::string Lines(std::initializer_list<std::string_view> lines) { return test::Crlf(lines); }

TEST_F(EntryScan, CountsReadAndPassed) {
  p.geo.home_area_choice = 6;
  BuildAreaChoiceTexts(p);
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
  EXPECT_EQ(p.browser.numbers_read, 4);
  EXPECT_EQ(p.browser.numbers_passed, 2);
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].phone, "303-555-0142");  // no prefixes listed: dialed in full
  EXPECT_TRUE(taken[0].passed);
  EXPECT_TRUE(taken[1].inactive);
  EXPECT_FALSE(taken[1].passed);
  EXPECT_FALSE(taken[2].passed);  // unknown baud class is below 300
  EXPECT_EQ(taken[3].phone, "303-555-0177");
  EXPECT_TRUE(taken[3].passed);
}

TEST_F(EntryScan, InactiveBoardsPassWhenNotSkipped) {
  p.filter.skip_inactive = 0;
  const auto taken = Scan(Lines({"*" + EntryLine({}), "*not an entry", "  BBS TYPE"}));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(taken[0].inactive);
  EXPECT_TRUE(taken[0].passed);
  EXPECT_EQ(p.browser.numbers_passed, 1);
}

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
  EXPECT_EQ(p.browser.numbers_read, 5);
}

TEST_F(EntryScan, EndMarkerRightAfterTheLastEntryEndsTheEntries) {
  const auto taken =
      Scan(Lines({EntryLine({}), EntryLine({}), "  BBS TYPE  baud  modem", "trailer"}));
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(taken[1].next_line_pending);
  EXPECT_EQ(p.browser.numbers_read, 2);
}

TEST_F(EntryScan, ListWithoutEndMarkerLeavesTheProgram) {
  EXPECT_THROW(Scan(Lines({EntryLine({}), "continuation"})), ProgramExit);
}

TEST_F(EntryScan, ReadCountStopsAt1400) {
  std::string body;
  for (int i = 0; i < 1500; ++i) body += EntryLine({}) + "\r\n";
  body += "  BBS TYPE\r\n";
  const auto taken = Scan(body);
  EXPECT_EQ(taken.size(), 1500u);
  EXPECT_EQ(p.browser.numbers_read, 1400);
  EXPECT_EQ(p.browser.numbers_passed, 1500);
}

TEST_F(EntryScan, FilterStepCountsAnEntryOnce) {
  Scan(Lines({EntryLine({}), "  BBS TYPE"}));
  p.browser.entry_counted = false;
  p.entry.line = EntryLine({});
  p.entry.inactive = false;
  FilterStep(p);
  FilterStep(p);
  EXPECT_TRUE(p.browser.entry_passed);
  EXPECT_EQ(p.browser.numbers_passed, 2);
}

TEST_F(EntryScan, TakeEntryLineKeepsTheListedPhone) {
  p.geo.home_area_choice = 6;
  BuildAreaChoiceTexts(p);
  p.geo.local_prefix[555] = true;
  Scan(Lines({EntryLine({.phone = "303-555-0142"}), "  BBS TYPE"}));
  EXPECT_EQ(p.entry.phone, "555-0142");
  EXPECT_EQ(p.entry.list_phone, "303-555-0142");
}

TEST_F(EntryScan, AnyBytesInALine) {
  std::string nul_line = EntryLine({});
  nul_line[5] = '\0';
  nul_line[50] = '\xff';
  const auto taken = Scan(Lines({std::string(10000, 'x'), std::string(10000, '|'), nul_line,
                                 std::string("\x80\x81\0", 3), "*", "  BBS TYPE"}));
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(p.browser.numbers_read, 1);
}

}  // namespace
}  // namespace quelt
