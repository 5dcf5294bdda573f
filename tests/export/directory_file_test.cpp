/*
 * Tests the tools the directory formats share for taking an existing file apart: LinesOf finds the
 * lines and their offsets, PieceBuilder groups them into entries and the text between, and
 * LineEndOf picks the line end for new text. The pieces must join up to the original text byte for
 * byte.
 */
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

TEST(LinesOf, ALineLongerThanTheReadersBufferComesInParts) {
  // With a buffer of 4 the six letters come as "abcd" and "ef"; the second part ends at 8, past
  // the CR LF.
  const std::vector<TextLine> lines = LinesOf("abcdef\r\ngh\n", 4);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].body, "abcd");
  EXPECT_EQ(lines[1].body, "ef");
  EXPECT_EQ(lines[1].end, 8u);
  EXPECT_EQ(lines[2].body, "gh");
}

// Entries start at lines beginning with "*"; their key is the rest of that line. Empty lines
// and "#" lines do not count.
std::vector<DirectoryPiece> StarPieces(std::string_view text) {
  // A counting line moves the end of the open entry forward; lines not reported stay outside
  // unless a later one counts.
  PieceBuilder pieces(text);
  for (const TextLine& line : LinesOf(text)) {
    if (line.body.starts_with('*')) {
      pieces.StartEntry(line);
      pieces.SetKey(std::string(line.body.substr(1)));
    } else if (pieces.InEntry() && !line.body.empty() && !line.body.starts_with('#')) {
      pieces.Counts(line);
    }
  }
  return pieces.Finish().pieces;
}

TEST(LinesOf, KeepsWhereEachLineLiesWithItsEnd) {
  const std::vector<TextLine> lines = LinesOf("a\r\nbc\n\nlast");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].body, "a");
  EXPECT_EQ(lines[0].end, 3u);
  EXPECT_EQ(lines[1].body, "bc");
  EXPECT_EQ(lines[2].body, "");
  EXPECT_EQ(lines[3].body, "last");
  // The lines before take 3, 3 and 1 bytes with their ends, so "last" begins at 7.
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
  // The blank line after "x" is followed by no counting line of that entry, so it becomes a piece
  // without a key.
  EXPECT_EQ(pieces[2].text, "\n");
  EXPECT_EQ(pieces[3].key, "two");
  EXPECT_EQ(pieces[3].text, "*two\ny\n");
  EXPECT_EQ(pieces[4].text, "\n#tail");
}

TEST(LineEndOf, IsTheEndMostLinesHaveAndCrLfForNone) {
  // With one of each the first line end in the text wins, as this line and the next show.
  EXPECT_EQ(LineEndOf("a\nb\r\n"), "\n");
  EXPECT_EQ(LineEndOf("a\r\nb\n"), "\r\n");
  EXPECT_EQ(LineEndOf("; written elsewhere\r\n[a]\nb\n"), "\n");
  EXPECT_EQ(LineEndOf("a\nb\r\nc\r\n"), "\r\n");
  EXPECT_EQ(LineEndOf("no end"), "\r\n");
  EXPECT_EQ(LineEndOf(""), "\r\n");
}

}  // namespace
}  // namespace quelt
