/*
 * Pins down how a fixed-width entry line is recognized, cut into fields and told apart from the
 * lines that may follow it. The cases build their text with EntryLine, changing just the fields
 * that matter to them, and pass it to the checks on a string, to CutEntryFields through the
 * entry's line, or to ReadAhead through a reader opened on a scratch file. CutEntryFields works on
 * e.line, so a test sets that first and compares the fields after the call.
 */
#include "list/entry_layout.h"

#include <gtest/gtest.h>

#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"
#include "support/list_lines.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

using test::EntryFields;
using test::EntryLine;

TEST(EntryLayout, SampleLineMatchesTheColumns) {
  EXPECT_EQ(EntryLine({.name = "EXAMPLE BOARD w/JOE SAMPLE", .rating = '7', .flags = "AFGM"}),
            "EXAMPLE BOARD w/JOE SAMPLE  | 303-555-0142 7 AFGM               | I VUA P B |");
}

struct LineCase {
  std::string line;
  bool entry;
};

// Only length and the two bars decide: indexes 64 and 76 must both hold "|". That is why 10000
// bars pass, trailing words do no harm, and a line cut to 76 characters fails, its second bar
// being gone.
TEST(EntryLayout, IsEntryLine) {
  const std::string good = EntryLine({});
  std::string no_bar_65 = good;
  no_bar_65[64] = ' ';
  std::string no_bar_77 = good;
  no_bar_77[76] = 'x';
  const LineCase cases[] = {
      {good, true},
      {good + " trailing words", true},
      {good.substr(0, 76), false},
      {no_bar_65, false},
      {no_bar_77, false},
      {"", false},
      {std::string(10000, '|'), true},
      {std::string("x\0y", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEntryLine(c.line), c.entry) << '"' << c.line << '"';
}

// The form is checked, not the digits: 8 characters with a dash at index 3, or 12 with dashes at 3
// and 7. So "abc-defg" and "555-014-" pass, while "555-01423" fails on its 9 characters.
TEST(EntryLayout, PhoneIsValid) {
  const struct {
    std::string_view phone;
    bool valid;
  } cases[] = {
      {"555-0142", true}, {"303-555-0142", true}, {"555.0142", false},  {"303-555.0142", false},
      {"", false},        {"55-0142", false},     {"555-01423", false}, {"555-014-", true},
      {"abc-defg", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PhoneIsValid(c.phone), c.valid) << c.phone;
}

TEST(EntryLayout, EndMarkerNeedsTheTwoBlanks) {
  EXPECT_TRUE(IsEndMarker("  BBS TYPE and so on"));
  EXPECT_TRUE(IsEndMarker("  BBS TYPE"));
  EXPECT_FALSE(IsEndMarker(" BBS TYPE"));
  EXPECT_FALSE(IsEndMarker("  BBS TYP"));
}

TEST(EntryLayout, PhoneFieldTrimsTheField) {
  EXPECT_EQ(PhoneField(EntryLine({.phone = "  555-0142"})), "555-0142");
  EXPECT_EQ(PhoneField("short"), "");
}

// Every pattern of blanks in the field, with bytes around a blank's value in the others, on a
// whole entry line and on lines that end inside the field: the same as trimming the columns.
TEST(EntryLayout, PhoneFieldTrimsEveryPatternOfBlanks) {
  // The explicit 9 is needed because of the zero byte: without it the view would end after "5-".
  constexpr std::string_view kOthers("5-\0\xa0\x7f\xff!\x21\x1f", 9);
  const std::string line = EntryLine({});
  // Bit i of blanks makes column 30 + i a blank, so the 4096 values cover every pattern of the 12
  // columns. For example 5 (binary 101) blanks columns 30 and 32.
  for (unsigned blanks = 0; blanks < (1u << 12); ++blanks) {
    std::string with = line;
    for (std::size_t i = 0; i < 12; ++i)
      with[30 + i] = (blanks >> i) & 1 ? ' ' : kOthers[(blanks + i) % kOthers.size()];
    // Goes through the sizes 30 to 43 one by one, then jumps to the whole line: with 77
    // characters, 43 + 34 = 77, and the next addition gives 111 and ends the loop.
    for (std::size_t size = 30; size <= with.size(); size += size < 43 ? 1 : with.size() - 43) {
      const std::string_view cut = std::string_view(with).substr(0, size);
      const std::string_view plain = size <= 30 ? "" : TrimmedView(cut.substr(30, 12));
      ASSERT_EQ(PhoneField(cut), plain) << blanks << " " << size;
    }
  }
}

// Name and flags keep their padding, while the rating is translated. With the mark I, the flags
// come back with an "i" ahead of their 18 columns.
TEST(EntryLayout, CutEntryFields) {
  ListEntry e;
  e.line = EntryLine({.name = "A BOARD w/SOMEONE",
                      .rating = '+',
                      .flags = "AIX",
                      .codes = "O  xy z  ",
                      .mark = 'I'});
  CutEntryFields(e);
  EXPECT_EQ(e.name, "A BOARD w/SOMEONE           ");
  EXPECT_EQ(e.ibecc_mark, "I");
  EXPECT_EQ(e.rating, "10");
  EXPECT_EQ(e.flags, "iAIX               ");
  EXPECT_EQ(e.codes, "O Oxy z O");
}

// Two column characters stand for other ratings, "+" for 10 and "|" for 5; the rest come back
// unchanged, even a letter such as "q".
TEST(EntryLayout, RatingSubstitutions) {
  const struct {
    char column;
    std::string_view rating;
  } cases[] = {{'+', "10"}, {'|', "5"}, {'0', "0"}, {'q', "q"}, {'9', "9"}};
  for (const auto& c : cases) {
    ListEntry e;
    e.line = EntryLine({.rating = c.column});
    CutEntryFields(e);
    EXPECT_EQ(e.rating, c.rating) << c.column;
  }
}

// Positions count from 1. A blank at an odd position becomes "O" and one at an even position
// stays: in " xV  xPxB" the blanks at 1 and 5 are replaced, the one at 4 is kept.
TEST(EntryLayout, CodesKeepBlanksAtEvenPositions) {
  ListEntry e;
  e.line = EntryLine({.codes = " xV  xPxB"});
  CutEntryFields(e);
  EXPECT_EQ(e.codes, "OxV OxPxB");
}

// A line that ends before a field's columns gives an empty field instead of failing, and the name
// takes what there is.
TEST(EntryLayout, ShortLineCutsToEmptyFields) {
  ListEntry e;
  e.line = "tiny";
  CutEntryFields(e);
  EXPECT_EQ(e.name, "tiny");
  EXPECT_EQ(e.ibecc_mark, "");
  EXPECT_EQ(e.flags, "");
  EXPECT_EQ(e.codes, "");
}

struct ReadAheadCase {
  std::string next;
  // True for a line that stands for itself (an entry, a "*" line or the end marker), which comes
  // back untouched. Free text is not pending and comes back trimmed.
  bool pending;
  std::string next_line;
};

TEST(EntryLayout, ReadAheadClassifiesTheNextLine) {
  const std::string entry = EntryLine({});
  const ReadAheadCase cases[] = {
      {"   Free text about the board  ", false, "Free text about the board"},
      {entry, true, entry},
      {"*anything at all", true, "*anything at all"},
      {"  BBS TYPE  trailer", true, "  BBS TYPE  trailer"},
      {"", false, ""},
      {"     ", false, ""},
  };
  for (const auto& c : cases) {
    test::ScratchDir dir;
    dir.Write("plimsol.lst", c.next + "\r\nmore\r\n");
    LineReader list;
    ASSERT_TRUE(list.Open(dir / "plimsol.lst"));
    const std::optional<NextLine> next = ReadAhead(list);
    ASSERT_TRUE(next) << c.next;
    EXPECT_EQ(next->pending, c.pending) << c.next;
    EXPECT_EQ(next->text, c.next_line) << c.next;
  }
}

// A file with no line at all gives no result, unlike a blank line, which gives an empty text that
// is not pending.
TEST(EntryLayout, ReadAheadAtTheEndOfTheListFindsNothing) {
  test::ScratchDir dir;
  dir.Write("plimsol.lst", "");
  LineReader list;
  ASSERT_TRUE(list.Open(dir / "plimsol.lst"));
  EXPECT_FALSE(ReadAhead(list));
}

}  // namespace
}  // namespace quelt
