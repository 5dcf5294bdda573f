#include "export/directory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

std::string Joined(const std::vector<DirectoryPiece>& pieces) {
  std::string text;
  for (const DirectoryPiece& piece : pieces) text += piece.text;
  return text;
}

// Entries start at lines beginning with "*"; their key is the rest of that line. Empty lines
// and "#" lines do not count.
std::vector<DirectoryPiece> StarPieces(std::string_view text) {
  PieceBuilder pieces(text);
  for (const TextLine& line : LinesOf(text)) {
    if (line.body.starts_with('*')) {
      pieces.StartEntry(line);
      pieces.SetKey(std::string(line.body.substr(1)));
    } else if (pieces.InEntry() && !line.body.empty() && !line.body.starts_with('#')) {
      pieces.Counts(line);
    }
  }
  return pieces.Finish();
}

TEST(LinesOf, KeepsWhereEachLineLiesWithItsEnd) {
  const std::vector<TextLine> lines = LinesOf("a\r\nbc\n\nlast");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].body, "a");
  EXPECT_EQ(lines[0].end, 3u);
  EXPECT_EQ(lines[1].body, "bc");
  EXPECT_EQ(lines[2].body, "");
  EXPECT_EQ(lines[3].body, "last");
  EXPECT_EQ(lines[3].begin, 7u);
  EXPECT_EQ(lines[3].end, 11u);
}

TEST(PieceBuilder, EntriesEndAtTheirLastLineThatCounts) {
  const std::string text = "head\n*one\nx\n\n*two\ny\n\n#tail";
  const std::vector<DirectoryPiece> pieces = StarPieces(text);
  EXPECT_EQ(Joined(pieces), text);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].text, "head\n");
  EXPECT_FALSE(pieces[0].key);
  EXPECT_EQ(pieces[1].text, "*one\nx\n");
  EXPECT_EQ(pieces[1].key, "one");
  EXPECT_EQ(pieces[2].text, "\n");
  EXPECT_EQ(pieces[3].key, "two");
  EXPECT_EQ(pieces[3].text, "*two\ny\n");
  EXPECT_EQ(pieces[4].text, "\n#tail");
}

TEST(LineEndOf, IsTheFirstLinesEndAndCrLfForNone) {
  EXPECT_EQ(LineEndOf("a\nb\r\n"), "\n");
  EXPECT_EQ(LineEndOf("a\r\nb\n"), "\r\n");
  EXPECT_EQ(LineEndOf("no end"), "\r\n");
  EXPECT_EQ(LineEndOf(""), "\r\n");
}

struct MergeCase {
  const char* name;
  std::string old_text;
  std::vector<NewEntry> entries;
  bool blank_line_between;
  std::string merged;
  int replaced, added, kept;
  bool closing = false;
};

// A text whose last line is "open" is closed by an "END" line.
std::string CloseOpen(std::string_view text, std::string_view line_end) {
  return text.ends_with("open\n") ? "END" + std::string(line_end) : "";
}

class MergeEntriesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeEntriesTest, ReplacesInPlaceAndAddsAtTheEnd) {
  const MergeCase& c = GetParam();
  const std::vector<DirectoryPiece> pieces = StarPieces(c.old_text);
  MergeStyle style{"\n", c.blank_line_between};
  if (c.closing) style.closing = CloseOpen;
  const MergedDirectory merged = MergeEntries(pieces, c.entries, style);
  EXPECT_EQ(merged.text, c.merged);
  EXPECT_EQ(merged.replaced, c.replaced);
  EXPECT_EQ(merged.added, c.added);
  EXPECT_EQ(merged.kept, c.kept);
}

const MergeCase kMerges[] = {
    {"IntoNothing", "", {{"a", "*a\n"}, {"b", "*b\n"}}, true, "*a\n\n*b\n", 0, 2, 0},
    {"ReplaceKeepsTheOthersByteForByte",
     "; top\n*a\n old \r\n\n*b\n  x\n",
     {{"a", "*a\nnew\n"}},
     true,
     "; top\n*a\nnew\n\n*b\n  x\n",
     1,
     0,
     1},
    {"AddedAfterABlankLine", "*a\nx\n", {{"c", "*c\n"}}, true, "*a\nx\n\n*c\n", 0, 1, 1},
    {"NoSecondBlankLine", "*a\nx\n\n", {{"c", "*c\n"}}, true, "*a\nx\n\n*c\n", 0, 1, 1},
    {"AMissingLastLineEndIsAdded", "*a\nx", {{"c", "*c\n"}}, false, "*a\nx\n*c\n", 0, 1, 1},
    {"TheLastOfOneKeyIsWritten",
     "*a\nold\n",
     {{"a", "*a\nfirst\n"}, {"a", "*a\nsecond\n"}},
     true,
     "*a\nsecond\n",
     1,
     0,
     0},
    {"OnlyTheFirstOldEntryOfAKeyIsReplaced",
     "*a\n1\n*a\n2\n",
     {{"a", "*a\nnew\n"}},
     false,
     "*a\nnew\n*a\n2\n",
     1,
     0,
     1},
    {"NoClosingAfterTheOpenEntryIsReplaced",
     "*a\nopen",
     {{"a", "*a\nnew\n"}, {"c", "*c\n"}, {"d", "*d\n"}},
     false,
     "*a\nnew\n*c\n*d\n",
     1,
     2,
     0,
     true},
    {"TheClosingEndsAnOpenLastEntry",
     "*a\nopen",
     {{"c", "*c\n"}},
     false,
     "*a\nopen\nEND\n*c\n",
     0,
     1,
     1,
     true},
};

INSTANTIATE_TEST_SUITE_P(Merges, MergeEntriesTest, ::testing::ValuesIn(kMerges),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quelt
