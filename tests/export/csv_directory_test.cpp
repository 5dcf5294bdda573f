/*
 * Checks the CSV directory in both directions. Sample boards are written as text and read back by
 * a small independent reader, so that a mistake shared by quelt's own writer and reader cannot
 * hide. The other tests hand quelt's reader text with odd quotes, line ends and headers, and check
 * how it is split into pieces, refused or closed before records are added.
 */
#include "export/csv_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/directory_boards_fixture.h"
#include "support/case_name.h"

namespace quelt {
namespace {

using Record = std::vector<std::string>;

// An RFC 4180 reader of the test's own: fields split at commas, records at CR LF, a field in
// double quotes may hold commas, line ends and doubled quotes.
std::vector<Record> ReadRfc4180(std::string_view text) {
  // Begins with one record of one empty field, so that back().back() always has a field to refer
  // to.
  std::vector<Record> records(1, Record(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = records.back().back();
    // Has to come before the test for a single quote, which would take the pair as a close and a
    // reopen and lose the character.
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      records.back().emplace_back();
    } else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      // A new record starts only when text follows, so the CR LF at the very end adds no empty
      // one.
      if (i + 1 < text.size()) records.emplace_back(1);
    } else {
      field += c;
    }
  }
  return records;
}

TEST(CsvDirectory, RoundTripThroughAnRfc4180Reader) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  std::string text = CsvHeader("\r\n");
  for (const DirectoryBoard& board : boards) text += CsvRecord(board, CsvName(board), "\r\n");
  const std::vector<Record> records = ReadRfc4180(text);
  ASSERT_EQ(records.size(), boards.size() + 1);
  EXPECT_EQ(records[0],
            (Record{"Name", "Number dialed", "Number listed", "Highest baud", "Modem settings",
                    "Computer type", "Software", "Rating", "Flags", "Sysop"}));
  // Record 0 is the header, so this is the third sample board. Its sysop and sysop note share one
  // field.
  EXPECT_EQ(records[3], (Record{"Cheap Talk, \"The\" BBS", "1-719-555-0100", "719-555-0100", "2400",
                                "N81", "IBM/Clone", "PCBoard", "10", "AL4", "Al (Alan Lee)"}));
  // The board's CP437 byte 0x84 is written as UTF-8, in two bytes.
  EXPECT_EQ(records[4][0], "Pit] Stop \xc3\xa4");
  EXPECT_EQ(records[4][3], "28800");
  EXPECT_EQ(records[5][3], "");  // an unknown rate is no number
  for (std::size_t i = 0; i < boards.size(); ++i) EXPECT_EQ(records[i + 1][0], CsvName(boards[i]));
}

struct FieldCase {
  std::string text;
  std::string written;
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Quoted only where needed, and never read by a spreadsheet as a formula.
TEST_P(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvField(GetParam().text), GetParam().written);
}

// A leading apostrophe makes a spreadsheet take the field as text. It goes in before the quoting,
// so "=a,b" gets both, with the apostrophe inside the quotes. A lone "-" and the number "-5" stay
// as they are, while "-x" does not.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    ::testing::Values(FieldCase{"plain text", "plain text"}, FieldCase{"a,b", "\"a,b\""},
                      FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"two\r\nlines", "\"two\r\nlines\""}, FieldCase{"", ""},
                      FieldCase{"=1+2", "'=1+2"}, FieldCase{"+1", "'+1"},
                      FieldCase{"@SUM(A1)", "'@SUM(A1)"}, FieldCase{"\tx", "'\tx"},
                      FieldCase{"\rx", "\"'\rx\""}, FieldCase{"-x", "'-x"}, FieldCase{"-", "-"},
                      FieldCase{"-5", "-5"}, FieldCase{"=a,b", "\"'=a,b\""},
                      FieldCase{"a=b", "a=b"}),
    test::NamedBy<FieldCase>([](const FieldCase& c) { return c.text; }));

TEST(CsvDirectory, RecordsAreKeyedByTheirFirstFieldAfterTheHeader) {
  const std::string text =
      "Name,Number\r\n\"Two\r\nLines, \"\"Inc\"\"\",1\r\n\r\nPlain,2\nNo end,3";
  const std::vector<DirectoryPiece> pieces = SplitCsvDirectory(text).pieces;
  // Header, the record over two lines, the empty line, "Plain" ended by a bare LF, and "No end"
  // without a line end. The line break inside the quotes starts no new piece.
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_FALSE(pieces[0].key);
  EXPECT_EQ(pieces[0].text, "Name,Number\r\n");
  EXPECT_EQ(pieces[1].key, "Two\r\nLines, \"Inc\"");
  EXPECT_FALSE(pieces[2].key);  // an empty line
  EXPECT_EQ(pieces[3].key, "Plain");
  EXPECT_EQ(pieces[3].text, "Plain,2\n");
  EXPECT_EQ(pieces[4].key, "No end");
}

TEST(CsvDirectory, AQuoteLeftOpenRunsToTheEnd) {
  const std::string_view text = "h\r\n\"open,\r\nstill";
  // Offset 3 is just behind the header "h" and its CR LF.
  const CsvRecordRead record = ReadCsvRecord(text, 3);
  EXPECT_EQ(record.fields, Record{"open,\r\nstill"});
  EXPECT_EQ(record.next, text.size());
  EXPECT_TRUE(record.open_quote);
  EXPECT_FALSE(ReadCsvRecord("\"closed\"\r\n", 0).open_quote);
}

TEST(CsvDirectory, AFileOfAnotherHeaderIsRefused) {
  const std::string ours = CsvHeader("\r\n");
  EXPECT_EQ(CsvRefusal(""), std::nullopt);
  EXPECT_EQ(CsvRefusal(ours + "a,b\r\n"), std::nullopt);
  EXPECT_EQ(CsvRefusal("\xef\xbb\xbf" + ours), std::nullopt);
  // Quotes around a name and a bare LF make no difference: the header is compared by its fields,
  // not its bytes.
  EXPECT_EQ(CsvRefusal("\"Name\",Number dialed,Number listed,Highest baud,Modem settings,"
                       "Computer type,Software,Rating,Flags,Sysop\n"),
            std::nullopt);
  // The third loses its last 8 characters, ",Sysop" and CR LF, and so has nine columns; the fourth
  // has eleven. A header wrongly accepted gives an empty reason and fails the comparison.
  for (const std::string& foreign :
       {std::string("Name,Number\r\n"), std::string("x\n"), ours.substr(0, ours.size() - 8),
        ours.substr(0, ours.size() - 2) + ",Extra\r\n"})
    EXPECT_EQ(CsvRefusal(foreign).value_or(Failure{}).reason,
              "has a header row that is not quelt's ten columns")
        << foreign;
}

TEST(CsvDirectory, AQuoteLeftOpenIsClosedBeforeANewRecord) {
  EXPECT_EQ(CloseCsvDirectory("h\n\"open,\n", "\n"), "\"\n");
  EXPECT_EQ(CloseCsvDirectory("h\n\"a\"\"b\"\n", "\n"), "");
  EXPECT_EQ(CloseCsvDirectory("h\nab\"c\n", "\n"), "");  // a quote inside a field is text
  // The first field's quotes close before b, so the quote after b is text; it is the one before c
  // that stays open.
  EXPECT_EQ(CloseCsvDirectory("h\r\n\"a\"b\",\"c\r\n", "\r\n"), "\"\r\n");
}

}  // namespace
}  // namespace quelt
