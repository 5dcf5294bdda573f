/*
 * Checks the yes-or-no answer of EntryPassesFilter for one entry against one set of filter
 * settings. The fixture starts from an entry that passes, and each test then changes a setting or
 * an entry field and asks again. The entry's fields are filled in by hand, without decoding or
 * classifying, so fields that normally agree can be set apart to show which one the filter reads.
 * Settings stay in force within a test until they are reset, and several tests build on that.
 */
#include "filter/filter_verdict.h"

#include <gtest/gtest.h>

#include "core/code_tables.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

// These are rows of the code tables. The flag and computer type arrays of the filter are indexed
// by cell, so a row goes through CellOfRow first.
constexpr int kRowAliases = 24;  // "A"
constexpr int kRowCdRoms = 28;   // "C"
constexpr int kRowIbmClone = 4;  // computer type "I"
constexpr int kRowOther = 6;     // computer type "O"
// Used directly as software_choice, which holds a table row and not a cell.
constexpr int kRowPcBoard = 16;  // software "P"

// An entry that passes the default filter: 9600 baud, PCBoard, an IBM, no flags, home area.
class FilterTest : public ::testing::Test {
 protected:
  // Prefix 555 is marked local to match the listed number, which the P and Q tests rely on. The
  // software name and baud rate are set apart from the codes, so changing e.codes later does not
  // change them.
  FilterTest() {
    e.baud_rate = 9600;
    e.software_name = "PCBoard";
    e.codes = "I VUA P B";
    e.flags = "";
    SetNumber("303-555-0142", "555-0142");
    e.call_class.in_home_area = true;
    geo.local_prefix[555] = true;
  }

  void SetNumber(std::string_view listed, std::string_view dialed) {
    e.list_phone = listed;
    e.phone = dialed;
  }

  // Sets all four marks at once, so none is left over from an earlier case.
  void OnlyClass(bool home, bool second, bool long_distance, bool toll_free) {
    e.call_class.in_home_area = home;
    e.call_class.in_second_area = second;
    e.call_class.long_distance = long_distance;
    e.call_class.toll_free = toll_free;
  }

  CodeTables tables;
  Geography geo;
  ListEntry e;
  FilterSettings f;
};

TEST_F(FilterTest, DefaultFilterPasses) { EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo)); }

TEST_F(FilterTest, MinimumBaud) {
  // The minimum is inclusive: 9600 passes at 9600 and fails at 14400.
  f.min_baud = 9600;
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  f.min_baud = 14400;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  f.min_baud = 300;
  // A rate of 0 fails even the lowest minimum, 300.
  e.baud_rate = 0;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, BaudAndSoftwareRejectAnEntryWithFlags) {
  e.flags = "A";
  f.min_baud = 14400;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  // Back to a minimum the entry meets, so the software choice alone causes the second rejection.
  f.min_baud = 300;
  f.software_choice = 1;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, SoftwareChoiceComparesNames) {
  f.software_choice = kRowPcBoard;
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  // The codes still carry "P" at position 7, so the rejection shows that the decoded name is
  // compared and not the code letter. Choice 0 then accepts any software.
  e.software_name = "Other or Unknown";
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  f.software_choice = 0;
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, AvoidedFlagRejects) {
  f.avoid_flags[CellOfRow(kRowAliases)] = 1;
  e.flags = "C";
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  // An avoided flag rejects wherever it stands among the entry's flags, not just in first place.
  e.flags = "CA";
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  f.avoid_flags[CellOfRow(kRowAliases)] = -1;  // only 1 counts as set
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, RequiredFlagsAreAChoiceOfAny) {
  f.must_flags[CellOfRow(kRowAliases)] = 1;
  f.must_flags[CellOfRow(kRowCdRoms)] = 1;
  e.flags = "C";
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  e.flags = "b";
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  // Avoiding outweighs requiring: "C" meets the required choice but is now avoided as well, so the
  // entry fails.
  f.avoid_flags[CellOfRow(kRowCdRoms)] = 1;
  e.flags = "C";
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, ComputerType) {
  f.avoid_computer_types[CellOfRow(kRowIbmClone)] = 1;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  e.codes = "A VUA P B";
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  f.avoid_computer_types[CellOfRow(kRowOther)] = 1;
  e.codes = "O VUA P B";
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
  // With no codes there is no letter to match, so the entry passes although "O" is avoided.
  e.codes = "";
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
}

TEST_F(FilterTest, ClassesABL8) {
  // Cells 0 to 3 of avoid_classes stand for home area, second area, long distance and toll-free,
  // in that order.
  const struct {
    int cell;
    bool home, second, long_distance, toll_free;
  } cases[] = {{0, true, false, false, false},
               {1, false, true, false, false},
               {2, false, false, true, false},
               {3, false, false, false, true}};
  for (const auto& c : cases) {
    f.avoid_classes = {};
    OnlyClass(c.home, c.second, c.long_distance, c.toll_free);
    EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo)) << c.cell;
    f.avoid_classes[static_cast<std::size_t>(c.cell)] = 1;
    EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo)) << c.cell;
    // Moves the entry out of the avoided class. Case 0 ends with no mark at all; the other cases
    // end with just the home mark, whose cell is not avoided.
    OnlyClass(!c.home, false, false, false);
    EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo)) << c.cell;
  }
}

TEST_F(FilterTest, SevenDigitNumberIsClassA) {
  // The home mark from the fixture still holds, so class A rejects the entry although its prefix
  // 557 is not local and it is dialed with an area code.
  SetNumber("557-0142", "303-557-0142");
  f.avoid_classes[0] = 1;
  EXPECT_FALSE(EntryPassesFilter(e, f, tables, geo));
}

struct PrefixCase {
  std::string_view listed;
  std::string_view dialed;
  bool passes_p;  // P marked: unlisted prefixes rejected
  bool passes_q;  // Q marked: listed prefixes rejected
};

// The exchange prefix comes from the number as listed, whatever the dialing form became.
TEST_F(FilterTest, ClassesPAndQJudgeTheListedExchange) {
  // In "303-557-0142" the exchange is the middle group, in "557-0142" the first. Both give 557,
  // which is not local, so P rejects and Q passes; 555 gives the reverse.
  const PrefixCase cases[] = {
      {"303-555-0142", "555-0142", true, false},     {"303-555-0142", "303-555-0142", true, false},
      {"303-557-0142", "303-557-0142", false, true}, {"557-0142", "303-557-0142", false, true},
      {"555-0142", "303-555-0142", true, false},     {"556-0142", "556-0142", false, true},
  };
  geo.local_prefix[556] = false;
  for (const auto& c : cases) {
    SetNumber(c.listed, c.dialed);
    f.avoid_classes = {};
    f.avoid_classes[4] = 1;
    EXPECT_EQ(EntryPassesFilter(e, f, tables, geo), c.passes_p)
        << "P " << c.listed << " dialed " << c.dialed;
    f.avoid_classes = {};
    f.avoid_classes[5] = 1;
    EXPECT_EQ(EntryPassesFilter(e, f, tables, geo), c.passes_q)
        << "Q " << c.listed << " dialed " << c.dialed;
  }
}

TEST_F(FilterTest, ClassesPAndQOnlyInTheHomeArea) {
  SetNumber("719-557-0142", "719-557-0142");
  OnlyClass(false, true, false, false);
  f.avoid_classes[4] = 1;
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
  SetNumber("212-555-0142", "212-555-0142");
  OnlyClass(false, false, true, false);
  // P is still marked, so both are now on. In the home area any prefix would fail one of them; a
  // long distance number passes both.
  f.avoid_classes[5] = 1;
  EXPECT_TRUE(EntryPassesFilter(e, f, tables, geo));
}

}  // namespace
}  // namespace quelt
