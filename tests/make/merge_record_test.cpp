/*
 * Checks both directions between a ListEntry with its MergeRecord and the 122 lines of a
 * mail-merge record. RecordLineText and StoreRecordLine handle one line, picked by its number from
 * 1, by the rule of its kind; WriteMergeRecord puts out the whole record. The directions don't
 * mirror each other: an empty code line is stored as a blank, while a blank code is written as a
 * letter, a zero or a blank, depending on its position.
 */
#include "make/merge_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "list/list_entry.h"
#include "support/console_fixture.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

struct Records : test::ConsoleFixture {
  ListEntry entry;
  MergeRecord record;
};

// A record must end with a line end of its own, or one appended to it would run on from its last
// line.
std::vector<std::string> SplitCrlf(const std::string& text) {
  EXPECT_TRUE(text.ends_with("\r\n")) << "text after the last line end";
  return test::CrlfLines(text);
}

TEST(RecordLayout, KindsOfTheLines) {
  struct Case {
    int line;
    RecordLineKind kind;
  };
  // Several numbers lie at the borders between kinds: 12 is still text and 13 a code, 18 is the
  // last code, and the flag lines run from 19 to 78.
  const Case cases[] = {
      {1, RecordLineKind::Text},     {4, RecordLineKind::Unused},  {12, RecordLineKind::Text},
      {13, RecordLineKind::Code},    {18, RecordLineKind::Code},   {19, RecordLineKind::YesNo},
      {23, RecordLineKind::Count},   {45, RecordLineKind::Count},  {78, RecordLineKind::YesNo},
      {83, RecordLineKind::Unused},  {84, RecordLineKind::Unused}, {102, RecordLineKind::Text},
      {114, RecordLineKind::Unused}, {122, RecordLineKind::Text},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfRecordLine(c.line), c.kind) << "line " << c.line;
}

// The writing direction: a field value and the line it gives.
TEST(RecordLineText, WritesEachKindByItsRule) {
  struct Case {
    int line;
    char letter;
    std::string answer;
    std::string written;
  };
  // A yes/no line becomes Y when the answer starts with y in either case, otherwise N. A count
  // gets a blank behind it and one in front, which a minus sign replaces: 3 gives " 3 " and -2
  // gives "-2 ". Text after the digits is dropped, and an answer without a number counts as 0.
  const Case cases[] = {
      {24, 'c', "Y", "Y"},       {24, 'c', "yes", "Y"},  {24, 'c', "sure", "N"},
      {24, 'c', "", "N"},        {23, 'C', "3", " 3 "},  {23, 'C', "", " 0 "},
      {23, 'C', "abc", " 0 "},   {23, 'C', "-2", "-2 "}, {23, 'C', "2.5", " 2.5 "},
      {45, 'N', " 12x", " 12 "}, {30, 'f', "y", "Y"},    {68, 'y', "n", "N"},
  };
  for (const Case& c : cases) {
    Records t;
    t.entry.flag_answers[c.letter] = c.answer;
    EXPECT_EQ(RecordLineText(t.entry, t.record, c.line), c.written)
        << "line " << c.line << " answer '" << c.answer << "'";
  }
}

TEST(RecordLineText, CodeLinesFollowTheCodePositions) {
  struct Case {
    std::string codes;
    int line;
    std::string written;
  };
  const Case cases[] = {
      {"I V-A P O", 13, "I"}, {"I V-A P O", 14, "V"}, {"I V-A P O", 15, " "},
      {"I V-A P O", 16, "A"}, {"I V-A P O", 17, "P"}, {"I V-A P O", 18, "O"},
      {" V", 13, "O"},        {"I   P O", 14, "0"},   {"", 13, ""},
      {"I V", 18, ""},
  };
  for (const Case& c : cases) {
    Records t;
    t.entry.codes = c.codes;
    EXPECT_EQ(RecordLineText(t.entry, t.record, c.line), c.written)
        << "codes '" << c.codes << "' line " << c.line;
  }
}

TEST(RecordLineText, CommentOneIsEmptyWhileTheNextLineIsPending) {
  Records t;
  t.entry.next_line = "Lots of files";
  t.entry.next_line_pending = false;
  EXPECT_EQ(RecordLineText(t.entry, t.record, 102), "Lots of files");
  // While pending, next_line belongs to the following entry, so it is neither written as this
  // one's comment nor cleared.
  t.entry.next_line_pending = true;
  EXPECT_EQ(RecordLineText(t.entry, t.record, 102), "");
  EXPECT_EQ(t.entry.next_line, "Lots of files");
}

// The reading direction: a trimmed line and what it sets.
TEST(StoreRecordLine, FlagLinesSetTheirLetters) {
  struct Case {
    int line;
    std::string text;
    std::string flags;
  };
  // Text that starts with y sets the letter of a yes/no line. A count sets it for 3 or 12 but not
  // for 0, for text or for 95, so there is an upper bound too.
  const Case cases[] = {
      {19, "Yes", "A"}, {19, "y", "A"}, {19, "YES", "A"}, {19, "no", ""}, {19, "N", ""},
      {19, "", ""},     {23, "3", "C"}, {23, "12", "C"},  {23, "0", ""},  {23, "abc", ""},
      {23, "", ""},     {23, "95", ""}, {72, "Y", "!"},   {36, "y", "i"},
  };
  for (const Case& c : cases) {
    Records t;
    StoreRecordLine(t.entry, t.record, c.line, c.text);
    EXPECT_EQ(t.entry.flags, c.flags) << "line " << c.line << " '" << c.text << "'";
  }
}

TEST(StoreRecordLine, FrontLettersGoBeforeTheOthers) {
  Records t;
  StoreRecordLine(t.entry, t.record, 19, "Y");                                  // A
  // The last one stored stands first: ! then + then - gives -+!, ahead of the A that was there
  // before.
  for (int line : {72, 73, 74}) StoreRecordLine(t.entry, t.record, line, "Y");  // ! + -
  EXPECT_EQ(t.entry.flags, "-+!A");
}

TEST(StoreRecordLine, AnswersAndFieldsKeepTheText) {
  Records t;
  ListEntry& e = t.entry;
  StoreRecordLine(t.entry, t.record, 1, "Cheap Talk");
  StoreRecordLine(t.entry, t.record, 41, "4");
  StoreRecordLine(t.entry, t.record, 52, "Y");  // q, the shared reserved answer
  StoreRecordLine(t.entry, t.record, 4, "ignored");
  StoreRecordLine(t.entry, t.record, 111, "Denver");
  StoreRecordLine(t.entry, t.record, 102, "Comment one");
  EXPECT_EQ(e.name, "Cheap Talk");
  EXPECT_EQ(e.flag_answers['L'], "4");
  EXPECT_EQ(e.flag_answers.reserved_answer, "Y");
  EXPECT_EQ(t.record.city, "Denver");
  EXPECT_EQ(e.next_line, "Comment one");
}

TEST(StoreRecordLine, CodeLinesFillTheirPositions) {
  Records t;
  ListEntry& e = t.entry;
  // All nine positions exist before the lines arrive. Each line then fills one of them with the
  // first letter of its text, so IBM leaves I, and the gaps stay blank.
  e.codes.assign(9, ' ');
  StoreRecordLine(t.entry, t.record, 13, "IBM");
  StoreRecordLine(t.entry, t.record, 14, "");
  StoreRecordLine(t.entry, t.record, 17, "P");
  StoreRecordLine(t.entry, t.record, 18, "B");
  EXPECT_EQ(e.codes, "I     P B");
}

TEST(WriteMergeRecord, RecordOfAListEntry) {
  Records t;
  ListEntry& e = t.entry;
  e.name = "Cheap Talk";
  e.sysop = "Bob Smith";
  e.phone = "555-0142";
  e.codes = "I V   P O";
  e.rating = "7";
  e.currently_active = "Y";
  e.next_line = "Next board's line";
  e.next_line_pending = true;
  e.flag_answers['A'] = "Y";
  e.flag_answers['L'] = "4";
  t.record.is_sysop = "2";
  std::ostringstream out;
  WriteMergeRecord(t.entry, t.record, t.console.platform.Time(), out);
  const auto lines = SplitCrlf(out.str());
  ASSERT_EQ(lines.size(), 122u);
  EXPECT_EQ(lines[0], "Cheap Talk");
  EXPECT_EQ(lines[1], "2");
  EXPECT_EQ(lines[2], "12232026");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Y");
  EXPECT_EQ(lines[6], "Bob Smith");
  EXPECT_EQ(lines[11], "555-0142");
  const std::vector<std::string> codes(lines.begin() + 12, lines.begin() + 18);
  EXPECT_EQ(codes, (std::vector<std::string>{"I", "V", " ", "O", "P", "O"}));
  EXPECT_EQ(lines[18], "Y");    // A
  EXPECT_EQ(lines[22], " 0 ");  // C, never answered
  EXPECT_EQ(lines[40], " 4 ");  // L
  EXPECT_EQ(lines[23], "N");    // c
  EXPECT_EQ(lines[101], "");    // comment 1 belongs to the next entry
  EXPECT_EQ(lines[110], "");    // city: not a field of a list entry
  EXPECT_EQ(lines[121], "7");
}

TEST(WriteMergeRecord, EmptyFieldsGiveEmptyCountAndNoLines) {
  Records t;
  t.entry.next_line = "Comment";
  t.entry.next_line_pending = false;
  std::ostringstream out;
  WriteMergeRecord(t.entry, t.record, t.console.platform.Time(), out);
  const auto lines = SplitCrlf(out.str());
  ASSERT_EQ(lines.size(), 122u);
  for (int line = 19; line <= 78; ++line) {
    const std::string expected = KindOfRecordLine(line) == RecordLineKind::Count ? " 0 " : "N";
    EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)], expected) << "line " << line;
  }
  // codes has no characters at all here, so these lines are empty and don't get the values that
  // stand for a blank.
  for (int line = 13; line <= 18; ++line) EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)], "");
  EXPECT_EQ(lines[101], "Comment");
}

}  // namespace
}  // namespace quelt
