/*
 * Judges the program's current entry against the user's filter and collects its flag names in the
 * same walk. The rules run from baud rate and software through flags and computer type to call
 * class, and the first one that fails ends the test. FlagsPass writes into the entry, so
 * flag_names is complete only when the flag rule was reached and passed.
 */
#include "filter/filter_test.h"

#include <bit>

#include "app/program.h"
#include "core/text_helpers.h"
#include "list/call_class.h"

namespace quelt {
namespace {

constexpr int kFlagRows = 61;
constexpr int kComputerTypeRows = 9;

enum ClassCell { kClassA = 1, kClassB, kClassL, kClass800, kClassP, kClassQ };

// Cells loaded from the filter file are not range-checked, so a 2 or -1 there counts as not set.
bool IsSet(std::int16_t cell) { return cell == 1; }

template <typename Cells>
bool IsSet(const Cells& cells, int index) {
  return IsSet(cells[static_cast<std::size_t>(index)]);
}

// A row outside the table answers an empty name, which is static so that the reference outlives
// the call.
const std::string& RowName(const CodeTable& table, int row) {
  static const std::string none;
  return row >= 0 && static_cast<std::size_t>(row) < table.names.size()
             ? table.names[static_cast<std::size_t>(row)]
             : none;
}

bool BaudAndSoftwarePass(const Program& p) {
  const FilterSettings& f = p.filter;
  if (static_cast<float>(f.min_baud) > p.entry.baud_rate) return false;
  return f.software_choice <= 0 ||
         RowName(p.tables.software, f.software_choice) == p.entry.software_name;
}

// Rejects on an avoided flag or when none of the required flags is carried; lists the names
// of the carried flags in flag_names on the way, in row order.
bool FlagsPass(Program& p) {
  const FilterSettings& f = p.filter;
  auto& names = p.entry.flag_names;
  bool must_wanted = false;
  for (int row = 1; row <= kFlagRows; ++row) must_wanted |= IsSet(f.must_flags, row);
  bool must_found = false;
  int count = 0;
  // Bit n stands for row n; rows &= rows - 1 drops the lowest set bit, so binary 10100 yields row
  // 2, then row 4.
  for (std::uint64_t rows = FlagRowsPresent(p.tables, p.entry.flags); rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    if (row > kFlagRows) break;
    if (IsSet(f.avoid_flags, row)) return false;
    if (IsSet(f.must_flags, row)) must_found = true;
    ++count;
    names[static_cast<std::size_t>(count)] = RowName(p.tables.flag, row);
  }
  if (must_wanted && !must_found) return false;
  if (count == 0) names[1] = "None";
  // Slots beyond the count keep what they held before, so a reader must go by names[0].
  names[0] = NumberWithSign(count);
  return true;
}

bool ComputerTypePasses(const Program& p) {
  const std::string_view type = std::string_view(p.entry.codes).substr(0, 1);
  const auto& codes = p.tables.computer_type.codes;
  for (int row = 1; row <= kComputerTypeRows && static_cast<std::size_t>(row) < codes.size(); ++row)
    if (IsSet(p.filter.avoid_computer_types, row) &&
        type.find(codes[static_cast<std::size_t>(row)]) != std::string_view::npos)
      return false;
  return true;
}

bool ClassesPass(const Program& p) {
  const auto& cells = p.filter.avoid_classes;
  const ListEntry& e = p.entry;
  if (IsSet(cells, kClassA) && e.in_home_area) return false;
  if (IsSet(cells, kClassB) && e.in_second_area) return false;
  if (IsSet(cells, kClassL) && e.long_distance) return false;
  if (IsSet(cells, kClass800) && e.toll_free) return false;
  // P and Q split the home-area numbers by exchange: P avoids the unlisted, Q the listed, and both
  // together avoid them all.
  if (!e.in_home_area || !(IsSet(cells, kClassP) || IsSet(cells, kClassQ))) return true;
  // The exchange prefix of the number as listed: the dialing form may have lost its area code
  // or gained the dialing prefix, and neither is the exchange.
  const bool listed = PrefixListed(p.geo, ExchangePrefix(e.list_phone));
  if (IsSet(cells, kClassP) && !listed) return false;
  if (IsSet(cells, kClassQ) && listed) return false;
  return true;
}

}  // namespace

bool EntryPassesFilter(Program& p) {
  return BaudAndSoftwarePass(p) && FlagsPass(p) && ComputerTypePasses(p) && ClassesPass(p);
}

}  // namespace quelt
