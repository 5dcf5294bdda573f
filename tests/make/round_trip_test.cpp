// Entries of a list written as mail-merge records (as the tag command writes them), imported
// back, and the new list read again: the boards keep their names, sysops, phones (in their
// dialing form: a number of the home area comes back written in full), code fields and flag
// letters. Counts after flag letters do not survive a record, and an inactive board comes
// back active.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/program.h"
#include "list/entry_decoding.h"
#include "list/entry_scan.h"
#include "make/import.h"
#include "make/merge_record.h"
#include "support/test_program.h"

namespace quelt {
namespace {

struct Board {
  std::string name, sysop, phone, codes, flag_letters, rating;
  friend bool operator==(const Board&, const Board&) = default;
};

std::ostream& operator<<(std::ostream& out, const Board& b) {
  return out << b.name << " / " << b.sysop << " / " << b.phone << " / " << b.codes << " / "
             << b.flag_letters << " / " << b.rating;
}

// The flag letters without the counts that follow some of them, in one order.
std::string LettersOf(std::string flags) {
  std::erase_if(flags, [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
  std::sort(flags.begin(), flags.end());
  return flags;
}

// Reads every entry of the list file, decoded as the detail view decodes it; each entry is
// also written as a record to records when it is given.
std::vector<Board> ReadBoards(test::TestProgram& t, const std::string& file,
                              std::ostream* records) {
  Program& p = t.program;
  EXPECT_TRUE(p.browser.list.Open(t.dir / file));
  std::vector<Board> boards;
  EntryWalk walk(p.browser.list, p.geo);
  while (const std::optional<EntryWalk::Step> step = walk.Next()) {
    FillTakenEntry(p.entry, step->entry, step->next, p.geo);
    DecodeForDetail(p.entry, p.tables, p.settings);
    const ListEntry& e = p.entry;
    boards.push_back({e.name, e.sysop, e.phone, e.codes, LettersOf(e.flags), e.rating});
    if (records) {
      p.record.is_sysop = "2";
      WriteMergeRecord(p.entry, p.record, p.console.platform.Time(), *records);
    }
  }
  return boards;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// An entry line in the list layout: 77 characters, "|" at 65 and 77.
std::string Entry(const std::string& name, char mark, const std::string& phone, char rating,
                  const std::string& flags, const std::string& codes) {
  return Padded(name, 28) + mark + " " + Padded(phone, 12) + " " + rating + " " +
         Padded(flags, 18) + " | " + codes + " |";
}

TEST(MergeRoundTrip, BoardsSurviveRecordAndImport) {
  const std::string list = test::Crlf({
      Entry("EXAMPLE BOARD w/JOE SAMPLE", '|', "303-555-0142", '7', "AFGM", "I VUA P B"),
      " Lots of doors",
      Entry("THE LONGEST BOARD NAME HERE", 'I', "212-555-0199", '+', "L12bc!-", "A 9HB W O"),
      " w/Maria Lopez. Since 1989",
      Entry("PLAIN", '|', "555-0100", '|', "=$&#%", "M DZA R F"),
      "*" + Entry("GONE QUIET", '|', "415-555-0123", '3', "Xz", "I VUA P B"),
      "",
      "  BBS TYPE",
  });
  test::TestProgram source;
  source.dir.Write("plimsol.lst", list);
  std::ostringstream records;
  const std::vector<Board> before = ReadBoards(source, "plimsol.lst", &records);
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[1].sysop, "Maria Lopez");

  test::TestProgram imported;
  imported.dir.Write("march.txt", records.str());
  imported.program.settings.list_file_name = "march.txt";
  RunImport(imported.program.console, imported.program.entry, imported.program.record,
            imported.program.settings, imported.program.tables);
  const std::string new_list = imported.dir.Read("quelt.lst");
  test::TestProgram reader;
  reader.dir.Write("quelt.lst", new_list + test::Crlf({"", "  BBS TYPE"}));
  const std::vector<Board> after = ReadBoards(reader, "quelt.lst", nullptr);
  EXPECT_EQ(after, before) << new_list;
}

}  // namespace
}  // namespace quelt
