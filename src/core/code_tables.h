#pragma once
// The six built-in code tables: one-character codes and their names, in fixed rows.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

struct CodeTable {
  std::vector<std::string> codes;  // indexed by row; flag_table has an unused row 0
  std::vector<std::string> names;
  int first_searched = 1;  // rows the lookup searches
  int last_searched = 0;
  // A one-character code to the row the lookup finds (0 for none), filled with the rows.
  std::array<std::uint8_t, 256> found_row{};
  bool indexed = false;
};

// The flag table's rows are 1..kFlagRowCount; an entry has at most that many flags named.
constexpr int kFlagRowCount = 61;

// Built with every table's exact rows: nothing is read from a file into them.
struct CodeTables {
  CodeTables();
  CodeTable baud_class;     // rows 0..11
  CodeTable modem_maker;    // rows 0..25
  CodeTable computer_type;  // rows 0..9
  CodeTable software;       // rows 0..73
  CodeTable mailer;         // rows 0..7
  CodeTable flag;           // rows 1..kFlagRowCount
};

// The name of the first searched row whose code equals code; row 0's name when none does.
const std::string& LookUpCode(const CodeTable& table, std::string_view code);

// Flag row i is present when its code occurs anywhere in flags.
bool FlagPresent(const CodeTables& tables, int row, std::string_view flags);

// The flag rows present on one flags text as bits (bit i for row i), each row answered as
// FlagPresent answers it; a pass tests every entry against all kFlagRowCount rows.
std::uint64_t FlagRowsPresent(const CodeTables& tables, std::string_view flags);

}  // namespace quelt
