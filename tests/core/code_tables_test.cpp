/*
 * Pins the code tables to fixed row counts, codes and names, then checks how a code is turned into
 * a name. A lookup searches from row 1 to the table's last searched row and answers with the name
 * in row 0 when nothing matches. Flags work the other way round: a row is asked whether its code
 * occurs in a string. Later tests repeat both with the index switched off and demand the same
 * answers.
 */
#include "core/code_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace quelt {
namespace {

TEST(CodeTables, RowCountsAndSearchedRanges) {
  const CodeTables t;
  struct Case {
    const CodeTable* table;
    std::size_t rows;
    int first, last;
  };
  const Case cases[] = {
      {&t.baud_class, 12, 1, 11}, {&t.modem_maker, 26, 1, 25}, {&t.computer_type, 10, 1, 9},
      {&t.software, 74, 1, 73},   {&t.mailer, 8, 1, 7},        {&t.flag, 62, 1, 61},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table->codes.size(), c.rows);
    EXPECT_EQ(c.table->names.size(), c.rows);
    EXPECT_EQ(c.table->first_searched, c.first);
    EXPECT_EQ(c.table->last_searched, c.last);
  }
}

struct LookUpCase {
  const char* table;
  const char* code;
  const char* name;
};

const CodeTable& TableNamed(const CodeTables& t, std::string_view name) {
  if (name == "baud") return t.baud_class;
  if (name == "modem") return t.modem_maker;
  if (name == "computer") return t.computer_type;
  if (name == "software") return t.software;
  return t.mailer;
}

TEST(CodeTables, LookUpFindsTheFirstSearchedRowOrFallsBackToRowZero) {
  const CodeTables t;
  // In the software table the two spellings tell the rows apart: "O" is found in row 15 and gives
  // "Other/Unknown", while "~" matches no row and gives row 0's "Other or Unknown". The empty code
  // and the two-character "AB" fall back in the same way.
  const LookUpCase cases[] = {
      {"baud", "O", "Other/Unknown"},      {"baud", "x", "Other/Unknown"},
      {"baud", "v", "V.fc 24K-28.8K"},     {"baud", "V", "V.32 9600"},
      {"modem", " ", "Other or Unknown"},  {"modem", "q", "QuickComm"},
      {"modem", "-", "Other or Unknown"},  {"modem", "%", "Hayes Accura"},
      {"computer", "O", "Other/Unknown"},  {"computer", "V", "Vax"},
      {"software", "O", "Other/Unknown"},  {"software", "~", "Other or Unknown"},
      {"software", "-", "Unknown"},        {"software", "\\", "LSD"},
      {"software", "^", "Sapphire"},       {"software", "2", "Jet"},
      {"mailer", "-", "None or Unknown"},  {"mailer", "b", "Other or Unknown"},
      {"mailer", "O", "Other or Unknown"}, {"mailer", "t", "TIMS"},
      {"baud", "", "Other/Unknown"},       {"software", "AB", "Other or Unknown"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookUpCode(TableNamed(t, c.table), c.code), c.name)
        << c.table << " code \"" << c.code << "\"";
}

TEST(CodeTables, DuplicatedOIsFoundAtItsLaterRow) {
  const CodeTables t;
  EXPECT_EQ(t.baud_class.codes[11], "O");
  EXPECT_EQ(t.computer_type.codes[6], "O");
  EXPECT_EQ(t.software.codes[15], "O");
  // If these two names were equal, the lookup cases could not tell a hit in row 15 from the
  // fallback.
  EXPECT_NE(t.software.names[0], t.software.names[15]);
  EXPECT_EQ(t.mailer.codes[4], "O");
}

TEST(CodeTables, FlagCodesAreDistinctAndOnlyLowerUHasNoRow) {
  const CodeTables t;
  // Row 0 is left out because it is not searched. A set drops duplicates, so 61 entries from rows
  // 1 to 61 mean that no code occurs twice.
  std::set<std::string> codes(t.flag.codes.begin() + 1, t.flag.codes.end());
  EXPECT_EQ(codes.size(), 61u);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(codes.count(std::string(1, c))) << c;
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(codes.count(std::string(1, c)) == 0, c == 'u') << c;
}

TEST(CodeTables, FlagPresenceIgnoresOrder) {
  const CodeTables t;
  std::vector<int> present;
  // Rows are asked in ascending order, so the result is sorted by row, not by the order of the
  // characters in "b*A".
  for (int row = 1; row <= 61; ++row)
    if (FlagPresent(t, row, "b*A")) present.push_back(row);
  EXPECT_EQ(present, (std::vector<int>{19, 24, 27}));
}

TEST(CodeTables, FlagNamesKeepTheirExactText) {
  const CodeTables t;
  EXPECT_EQ(t.flag.names[39], "Lines on Hunt Group, Call 1st ");
  EXPECT_EQ(t.flag.names[44], "Multiline (node");
  EXPECT_EQ(t.flag.names[1], "Boycott List");
  EXPECT_EQ(t.flag.names[61], "Visiting Sysop Access Given");
  EXPECT_EQ(t.flag.codes[2], "i");
}

// The index the lookup and the flag rows go through answers as the row-by-row search does.
CodeTable Unindexed(CodeTable table) {
  table.indexed = false;
  return table;
}

TEST(CodeTables, IndexedLookUpAnswersAsTheSearch) {
  const CodeTables t;
  for (const CodeTable* table :
       {&t.baud_class, &t.modem_maker, &t.computer_type, &t.software, &t.mailer}) {
    const CodeTable plain = Unindexed(*table);
    for (int c = 0; c < 256; ++c) {
      const std::string code(1, static_cast<char>(c));
      EXPECT_EQ(LookUpCode(*table, code), LookUpCode(plain, code)) << c;
    }
    EXPECT_EQ(LookUpCode(*table, "OO"), table->names[0]);
    EXPECT_EQ(LookUpCode(*table, ""), table->names[0]);
  }
}

TEST(CodeTables, FlagRowsPresentAnswersAsFlagPresent) {
  CodeTables t;
  const CodeTables plain = [&] {
    CodeTables copy = t;
    copy.flag.indexed = false;
    return copy;
  }();
  std::string every;
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  // The view with a NUL is given its length of 3, since a plain C string would end at its first
  // byte. It also covers the one byte value that the string built above leaves out.
  for (const std::string_view flags :
       {std::string_view("b*A"), std::string_view(""), std::string_view("iI u  L12"),
        std::string_view(every), std::string_view("\0\xff\x80", 3)}) {
    // Bit n stands for row n, so bit 0 stays clear and row 61 still fits in 64 bits. For "b*A"
    // rows 19, 24 and 27 give 524288 + 16777216 + 134217728 = 151519232.
    std::uint64_t expected = 0;
    for (int row = 1; row <= 61; ++row)
      if (FlagPresent(t, row, flags)) expected |= std::uint64_t{1} << row;
    EXPECT_EQ(FlagRowsPresent(t, flags), expected) << flags;
    EXPECT_EQ(FlagRowsPresent(plain, flags), expected) << flags;
  }
}

TEST(CodeTables, FlagCodesAreAllDifferent) {
  const CodeTables t;
  std::set<std::string> codes(t.flag.codes.begin() + 1, t.flag.codes.end());
  EXPECT_EQ(codes.size(), 61u);
}

}  // namespace
}  // namespace quelt
