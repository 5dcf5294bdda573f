/*
 * Writes a list file into a scratch directory, runs MatchList over it with a few boards of today,
 * and reads the answer, which is either a ListMatch or a ListRefusal. The entries go in as lines
 * of text, so splitting off the sysop, finding the area and noticing a cut name are tested
 * together with the pairing. The boards of today are fixed before the index is built from them.
 */
#include "today/list_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "list/geography.h"
#include "support/list_lines.h"
#include "support/scratch_dir.h"
#include "support/today_boards.h"

namespace quelt {
namespace {

struct ListMatchFixture {
  test::ScratchDir dir;
  Settings settings;
  Geography geo;
  std::vector<TodayBoard> today = {
      test::TodayBoardOf{
          .name = "Castle Rock BBS", .host = "castle.example.org", .location = "Denver, CO"},
      test::TodayBoardOf{.name = "Rocky Mountain Data Haven Network", .host = "rocky.example.org"}};
  // Built from the member above it, so today has to stay declared first. A test that replaces
  // today afterwards needs an index of its own.
  TodayIndex index{today};

  ListMatchFixture() { settings.work_dir = dir.path(); }
  ListMatchRead Run(std::string_view text) {
    dir.Write("plimsol.lst", text);
    return MatchList(dir / "plimsol.lst", settings, geo, index);
  }
};

TEST(ListMatch, PairsTheBoardsOfTheListAsABrowseReadsThem) {
  ListMatchFixture t;
  // Of the six lines, one has no phone, one is the end marker and one stands after it, which
  // leaves three boards read. "Dragon Den" is read but pairs with nothing. Had the closing "Castle
  // Rock" been read as well, it would share today's board with the first and both would fall to
  // Maybe.
  const std::string body =
      test::EntryLine({.name = "Castle Rock w/Bob Smith", .phone = "303-555-0142"}) + "\r\n" +
      test::EntryLine({.name = "*Castle Rock", .phone = "555.0100"}) + "\r\n" +  // no phone
      test::EntryLine({.name = "Rocky Mountain Data Haven Ne", .phone = "555-0199"}) + "\r\n" +
      test::EntryLine({.name = "Dragon Den", .phone = "212-555-0100"}) + "\r\n" + "  BBS TYPE\r\n" +
      test::EntryLine({.name = "Castle Rock", .phone = "719-555-0100"}) + "\r\n";
  const ListMatchRead read = t.Run(test::ListWithBody(body));
  ASSERT_TRUE(std::holds_alternative<ListMatch>(read));
  const ListMatch& match = std::get<ListMatch>(read);
  EXPECT_EQ(match.boards_read, 3);  // the end marker ends the entries
  ASSERT_EQ(match.pairs.size(), 2u);
  const ListBoard first = match.pairs[0].OldBoard();
  // The list's "Castle Rock w/Bob Smith" is split at the "w/" into name and sysop. Area 303 and
  // today's "Denver, CO" both give CO, hence the evidence below.
  EXPECT_EQ(first.number, "303-555-0142");
  EXPECT_EQ(first.name, "Castle Rock");
  EXPECT_EQ(first.sysop, "Bob Smith");
  EXPECT_EQ(EvidenceWords(match.pairs[0], t.today), "same name; place agrees (CO)");
  EXPECT_EQ(match.pairs[0].verdict, Verdict::Sure);
  const ListBoard second = match.pairs[1].OldBoard();
  EXPECT_EQ(second.number, "555-0199");
  EXPECT_EQ(second.area, "303");  // a local number is the home area's
  // The listed name is 28 characters long and is taken as cut, which makes it the same name as
  // "Rocky Mountain Data Haven Network" and not merely a near one.
  EXPECT_TRUE(second.name_cut);
  EXPECT_EQ(EvidenceWords(match.pairs[1], t.today), "same name, cut in the list");
}

// A sysop written into the name columns ends the name wherever it begins, even among the
// first bytes the pass's cheap look reads, or just after them.
struct CutNameCase {
  std::string_view listed;
  std::string_view today;
  std::string_view name;  // the list's board as paired; empty for no pair
};

class ListMatchCutNames : public testing::TestWithParam<CutNameCase> {};

TEST_P(ListMatchCutNames, PairAsTheirNamesWithoutTheSysop) {
  ListMatchFixture t;
  t.today = {test::TodayBoardOf{.name = GetParam().today, .host = "today.example.org"}};
  // The fixture's own index was built from the boards that the line above replaces, so it cannot
  // serve here.
  const TodayIndex index(t.today);
  t.dir.Write("plimsol.lst",
              test::ListWithBody(
                  test::EntryLine({.name = GetParam().listed, .phone = "303-555-0142"}) + "\r\n"));
  const ListMatchRead read = MatchList(t.dir / "plimsol.lst", t.settings, t.geo, index);
  // A refusal makes std::get throw, which fails the test, so no separate check of the variant is
  // needed.
  const ListMatch& match = std::get<ListMatch>(read);
  if (GetParam().name.empty()) {
    EXPECT_TRUE(match.pairs.empty()) << GetParam().listed;
    return;
  }
  ASSERT_EQ(match.pairs.size(), 1u) << GetParam().listed;
  EXPECT_EQ(match.pairs[0].OldBoard().name, GetParam().name);
}

// "Al w/Bob Smith" against "Alwbob" would pair if the sysop's letters ran on into the key, as
// "alwbobsmith" begins with "alwbob". "Systemw/Al" leaves just "System", a word that names no
// board, so "Systemw Hub" finds no partner. The slash of "Pit Stop/Cafe" has no "w" before it and
// cuts nothing.
INSTANTIATE_TEST_SUITE_P(Examples, ListMatchCutNames,
                         testing::Values(CutNameCase{"Al w/Bob Smith", "Al", "Al"},
                                         CutNameCase{"Ed&Al w/Bo", "Ed and Al", "Ed&Al"},
                                         CutNameCase{"Al w/Bob Smith", "Alwbob", ""},
                                         CutNameCase{"Dragonsw/Al", "Dragons", "Dragons"},
                                         CutNameCase{"Dragonsw/Al", "Dragonsw", "Dragons"},
                                         CutNameCase{"Systemw/Al", "Systemw Hub", ""},
                                         CutNameCase{"Pit Stop/Cafe", "Pit Stop Cafe",
                                                     "Pit Stop/Cafe"}));

// Text without the heading and a missing file both come back as a ListRefusal and not as a match
// with no pairs. The reasons leave out the file's name and read on from it.
TEST(ListMatch, AFileThatIsNoListIsRefused) {
  ListMatchFixture t;
  const ListMatchRead read = t.Run("just some text\r\n");
  ASSERT_TRUE(std::holds_alternative<ListRefusal>(read));
  EXPECT_EQ(std::get<ListRefusal>(read).reason,
            "has no line beginning \"(Leading\": it is not a list quelt can read");
  const ListMatchRead missing = MatchList(t.dir / "none.lst", t.settings, t.geo, t.index);
  EXPECT_EQ(std::get<ListRefusal>(missing).reason, "cannot be opened");
}

}  // namespace
}  // namespace quelt
