/*
 * Follows a board's name through matching: it is normalized to a key, keys are related, and Judge
 * weighs the relation with sysop and place into a verdict and its evidence. TodayIndex then does
 * this for a list's boards against today's, and SettleSharedBoards lowers the pairs that claim the
 * same board of today. The last test holds the index's quick look at a name's start against the
 * full comparison, since a pair lost there would not be judged at all.
 */
#include "today/board_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/today_boards.h"

namespace quelt {
namespace {

// With today set, the name is read as one from today's directories, where a closing mark such as
// "(1)" or "(SSH)" is not part of the name.
struct NameCase {
  std::string name;
  bool today;
  std::string key;
};

// Case, blanks and punctuation go, "&" becomes "and", and words such as "The", "BBS", "Online" and
// "System" count for nothing. Near misses stay: "Systems" and "Board" are kept, and so is a lone
// closing "w" with no slash after it. A name made only of dropped words has the empty key.
const std::vector<NameCase> kNames = {
    {"The Castle Rock BBS", false, "castlerock"},
    {"Castle Rock BBS (1)", true, "castlerock"},
    {"Amiga City (SSH)", true, "amigacity"},
    {"Amiga City (Telnet)", true, "amigacity"},
    {"Amiga City (SSH)", false, "amigacityssh"},  // only today's names carry the mark
    {"Byte & Bits Online", false, "byteandbits"},
    {"BYTE AND BITS SYSTEM", false, "byteandbits"},
    {"Dr. Who's Tardis!!", false, "drwhostardis"},
    {"  Pit-Stop  ", false, "pitstop"},
    {"Board 2000 (2)", true, "board2000"},
    {"The BBS", false, ""},
    {"Castle Dragon w", false, "castledragonw"},
    {"Byte Systems Online Board", false, "bytesystemsboard"},
    {"The Online BBS Zone", false, "zone"},
};

class NameNormalization : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameNormalization, CountsOnlyTheWordsThatNameTheBoard) {
  EXPECT_EQ(NormalizedName(GetParam().name, GetParam().today), GetParam().key);
}

// The start may run past kLookedAt characters but may not fall short of them unless the whole key
// does. Hence two checks: the first kLookedAt characters agree, and whatever was written is a
// prefix of the full key.
TEST_P(NameNormalization, AShortenedLookBeginsAsTheWholeName) {
  std::string start;
  NormalizeName(GetParam().name, GetParam().today, start, TodayIndex::kLookedAt);
  const std::string& whole = GetParam().key;
  EXPECT_EQ(start.substr(0, TodayIndex::kLookedAt), whole.substr(0, TodayIndex::kLookedAt));
  EXPECT_TRUE(whole.starts_with(start));
}

INSTANTIATE_TEST_SUITE_P(Names, NameNormalization, ::testing::ValuesIn(kNames),
                         test::NamedBy<NameCase>([](const NameCase& c) {
                           // "Amiga City (SSH)" stands in the table twice, differing only in the
                           // flag, so the flag goes into the name to keep the two tests apart.
                           return c.name + (c.today ? " today" : " listed");
                         }));

// The host and port are the defaults of TodayBoardOf, bbs.example.org and 23. A test that needs
// another port sets it on the board afterwards.
TodayBoard Today(std::string_view name, std::string_view sysop = {}, std::string_view location = {},
                 Carrier carrier = Carrier::Telnet) {
  return test::TodayBoardOf{.name = name, .carrier = carrier, .sysop = sysop, .location = location};
}

// The number stays the same whatever area is given, so a row with area 719 or 800 still carries a
// 303 number. The place is therefore weighed by the area field and not by the digits of the
// number.
ListBoard Old(std::string_view name, std::string_view area = "303", std::string_view sysop = {},
              bool cut = false) {
  return {"303-555-0142", name, sysop, area, cut};
}

// A verdict of nullopt means that the two boards make no pair; the evidence is then left empty and
// is not compared.
struct VerdictCase {
  std::string what;
  ListBoard old_board;
  TodayBoard today;
  std::optional<Verdict> verdict;
  std::string evidence;
};

// The same name starts as Sure and a near one as Maybe. Agreement of sysop or place lifts a near
// name to Sure, while a contradiction lowers the same name to Maybe and drops a near one
// altogether. An unknown sysop or place, such as that of area 800, weighs nothing. "Bob Smith" and
// "Robert Smith" agree. A name cut in the list counts as the same when today's key begins with its
// own: "rockymountaindatahavenne" begins "rockymountaindatahavennetwork".
const std::vector<VerdictCase> kVerdicts = {
    {"same name alone", Old("Castle Rock"), Today("Castle Rock BBS (1)"), Verdict::Sure,
     "same name"},
    {"same name place agrees", Old("Castle Rock"), Today("Castle Rock", "", "Denver, CO"),
     Verdict::Sure, "same name; place agrees (CO)"},
    {"same name place against", Old("Castle Rock"), Today("Castle Rock", "", "Austin, Texas"),
     Verdict::Maybe, "same name; place differs (CO in the list, TX today)"},
    {"same name sysop against", Old("Castle Rock", "303", "Bob Smith"),
     Today("Castle Rock", "Ann Jones"), Verdict::Maybe, "same name; sysop differs (Ann Jones)"},
    {"cut name begins today's", Old("Rocky Mountain Data Haven Ne", "303", "", true),
     Today("Rocky Mountain Data Haven Network"), Verdict::Sure, "same name, cut in the list"},
    {"uncut name is only near", Old("Rocky Mountain"), Today("Rocky Mountain Data Haven"),
     Verdict::Maybe, "near name"},
    {"near name sysop agrees", Old("Rocky Mountain", "719", "Bob Smith"),
     Today("Rocky Mountain Haven", "Robert Smith"), Verdict::Sure, "near name; sysop agrees"},
    {"near name place agrees", Old("Rocky Mountain", "719"),
     Today("Rocky Mountain Haven", "", "Colorado Springs, Colorado"), Verdict::Sure,
     "near name; place agrees (CO)"},
    {"near name place against", Old("Rocky Mountain", "719"),
     Today("Rocky Mountain Haven", "", "Ontario, Canada"), std::nullopt, ""},
    {"short names are never near", Old("Pit"), Today("Pit Stop"), std::nullopt, ""},
    {"other name", Old("Castle Rock"), Today("Dragon Den"), std::nullopt, ""},
    {"toll free number has no place", Old("Castle Rock", "800"),
     Today("Castle Rock", "", "Austin, TX"), Verdict::Sure, "same name"},
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, WeighTheNameTheSysopAndThePlace) {
  const VerdictCase& c = GetParam();
  const std::optional<Judgement> judged =
      Judge(c.old_board, NormalizedName(c.old_board.name), c.today);
  // Has to stop the test on a mismatch, because the lines below read both optionals; two empty
  // ones agree and end the test early.
  ASSERT_EQ(judged.has_value(), c.verdict.has_value());
  if (!judged) return;
  EXPECT_EQ(judged->verdict, *c.verdict);
  EXPECT_EQ(EvidenceWords(judged->evidence, c.old_board, c.today), c.evidence);
  TextPool texts;
  // Judge knows nothing of positions, so the index of today's board is handed in here; 7 is
  // arbitrary and must come back unchanged. A new pair starts out accepted only if its verdict is
  // Sure. The pool is declared first and so outlives the pair.
  const MapPair pair(texts, c.old_board, 7, *judged);
  EXPECT_EQ(pair.today, 7u);
  EXPECT_EQ(pair.accepted, *c.verdict == Verdict::Sure);
  EXPECT_EQ(pair.OldBoard().name, c.old_board.name);
  EXPECT_EQ(pair.OldBoard().area, c.old_board.area);
  EXPECT_EQ(pair.OldBoard().name_cut, c.old_board.name_cut);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Verdicts, ::testing::ValuesIn(kVerdicts),
                         test::NamedBy<VerdictCase>([](const VerdictCase& c) { return c.what; }));

std::vector<MapPair> MatchAll(const TodayIndex& index, const std::vector<ListBoard>& boards) {
  std::vector<MapPair> pairs;
  for (const ListBoard& board : boards)
    index.Match(board, NormalizedName(board.name), test::KeptTexts(), pairs);
  // Has to follow the whole loop: whether a board of today is shared shows only once the pairs of
  // the entire list are there.
  SettleSharedBoards(pairs);
  return pairs;
}

// Each "Castle Rock" alone would be Sure. Today's board gives no location that could tell area 303
// from 212, so both fall to Maybe and lose their acceptance, while "Dragon Den" adds no pair.
TEST(TodayIndex, SameNameBoardsOfOtherPlacesAreNoneOfThemSure) {
  const std::vector<TodayBoard> today = {Today("Castle Rock")};
  const TodayIndex index(today);
  const std::vector<MapPair> pairs =
      MatchAll(index, {Old("Castle Rock", "303"), Old("Castle Rock", "212"), Old("Dragon Den")});
  ASSERT_EQ(pairs.size(), 2u);
  for (const MapPair& pair : pairs) {
    EXPECT_EQ(pair.verdict, Verdict::Maybe);
    EXPECT_FALSE(pair.accepted);
    EXPECT_EQ(EvidenceWords(pair, today), "same name; today's board matches 2 boards of the list");
  }
}

// The SSH entry stands first, at index 0, so proposing index 1 shows that the carrier decides and
// not the order. The two entries make one pair, with the SSH one noted as its sibling.
TEST(TodayIndex, TheTelnetEntryIsProposedWithItsSshEntryBeside) {
  std::vector<TodayBoard> today = {Today("Amiga City (SSH)", "", "", Carrier::Ssh),
                                   Today("Amiga City")};
  today[0].port = 22;
  const TodayIndex index(today);
  const std::vector<MapPair> pairs = MatchAll(index, {Old("Amiga City")});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].today, 1u);
  EXPECT_EQ(pairs[0].ssh_sibling, std::optional<std::uint32_t>(0));
  EXPECT_EQ(pairs[0].verdict, Verdict::Sure);
  EXPECT_EQ(EvidenceWords(pairs[0], today), "same name; its SSH entry bbs.example.org:22 beside");
}

// With no Telnet entry to stand beside, the SSH entry becomes the pair's own board and the sibling
// stays empty.
TEST(TodayIndex, AnSshEntryAloneIsProposedItself) {
  const std::vector<TodayBoard> today = {Today("Amiga City (SSH)", "", "", Carrier::Ssh)};
  const TodayIndex index(today);
  const std::vector<MapPair> pairs = MatchAll(index, {Old("Amiga City")});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].today, 0u);
  EXPECT_FALSE(pairs[0].ssh_sibling);
}

// The pass's cheap look never misses a pair the names make.
TEST(TodayIndex, TheLookAtANamesStartFindsEveryNameThatPairs) {
  const std::vector<std::string_view> today_names = {
      "Castle Rock BBS",  "Pit",    "Rocky Mountain Data Haven Network",
      "Amiga City (SSH)", "Zone 5", "Dragons"};
  const std::vector<std::string_view> old_names = {"Castle Rock",
                                                   "Castle Rock Haven",
                                                   "Pit",
                                                   "Rocky Mountain",
                                                   "Rocky Mountain Data Haven Ne",
                                                   "Rocky Mount",
                                                   "Amiga City 2000",
                                                   "Amiga",
                                                   "Zone 5 Online",
                                                   "Castl",
                                                   "Dragons Lair",
                                                   "Dragon Lair",
                                                   "Zone 5 Haven"};
  for (const std::string_view today_name : today_names) {
    const std::vector<TodayBoard> today = {Today(today_name)};
    // An index over a single name, so that a hit cannot come from some other board of today.
    const TodayIndex index(today);
    for (const std::string_view old_name : old_names) {
      const std::string key = NormalizedName(old_name);
      std::string start;
      NormalizeName(old_name, false, start, TodayIndex::kLookedAt);
      const bool pairs =
          RelateNames(key, true, NormalizedName(today_name, true)) != NameRelation::None;
      // Checked in one direction only: the look may let through a name that makes no pair, which
      // costs just a full comparison, but it may not turn away one that does.
      if (pairs) {
        EXPECT_TRUE(index.MayMatch(start)) << old_name << " / " << today_name;
      }
      std::size_t looked_at = 0;
      // Looking at the raw name must give the same answer as normalizing its start first, for hits
      // and misses alike.
      EXPECT_EQ(index.MayMatchName(old_name, looked_at), index.MayMatch(start)) << old_name;
      // Unlike the look, NamesMatch is exact: it must agree with RelateNames where there is no
      // pair, too.
      EXPECT_EQ(index.NamesMatch(key, true), pairs) << old_name << " / " << today_name;
    }
  }
}

}  // namespace
}  // namespace quelt
