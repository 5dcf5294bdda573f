// Entries of a list written as mail-merge records (as the tag command writes them), imported
// back, and the new list read again: the boards keep their names, sysops, phones (in their
// dialing form: a number of the home area comes back written in full), code fields and flag
// letters. Counts after flag letters do not survive a record, and an inactive board comes
// back active.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/house_style.h"
#include "list/entry_decoding.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "list/list_file.h"
#include "make/import.h"
#include "make/merge_record.h"
#include "support/console_fixture.h"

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

// The records a reading of the list and an import take.
struct Records {
  test::ConsoleFixture t;
  ListEntry entry;
  MergeRecord record;
  Geography geo;
};

// Reads every entry of the list file, decoded as the detail view decodes it; each entry is
// also written as a record to records when it is given.
std::vector<Board> ReadBoards(Records& r, const std::string& file, std::ostream* records) {
  LineReader list;
  EXPECT_TRUE(list.Open(r.t.dir / file));
  std::vector<Board> boards;
  EntryWalk walk(list, r.geo);
  while (const std::optional<EntryWalk::Step> step = walk.Next()) {
    FillTakenEntry(r.entry, step->entry, step->next, r.geo);
    DecodeForDetail(r.entry, r.t.tables, r.t.settings, HouseStyle{});
    const ListEntry& e = r.entry;
    boards.push_back({e.name, e.sysop, e.phone, e.codes, LettersOf(e.flags), e.rating});
    if (records) {
      r.record.is_sysop = "2";
      WriteMergeRecord(r.entry, r.record, r.t.console.platform.Time(), *records);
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
  Records source;
  source.t.dir.Write("plimsol.lst", list);
  std::ostringstream records;
  const std::vector<Board> before = ReadBoards(source, "plimsol.lst", &records);
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[1].sysop, "Maria Lopez");

  Records imported;
  imported.t.dir.Write("march.txt", records.str());
  imported.t.settings.list_file_name = "march.txt";
  RunImport(imported.t.console, imported.entry, imported.record, imported.t.settings,
            imported.t.tables);
  const std::string new_list = imported.t.dir.Read("quelt.lst");
  Records reader;
  reader.t.dir.Write("quelt.lst", new_list + test::Crlf({"", "  BBS TYPE"}));
  const std::vector<Board> after = ReadBoards(reader, "quelt.lst", nullptr);
  EXPECT_EQ(after, before) << new_list;
}

}  // namespace
}  // namespace quelt
