#include "filter/filter_verdict.h"

#include <cstddef>
#include <string_view>

#include "core/code_tables.h"
#include "filter/filter_settings.h"
#include "list/call_class.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

constexpr int kComputerTypeRows = 9;
using entry_columns::kCodes;
using entry_columns::kFlags;
using entry_columns::kIbeccMark;

enum ClassCell : std::size_t { kClassA, kClassB, kClassL, kClass800, kClassP, kClassQ };

bool IsSet(std::int16_t cell) { return cell == 1; }

template <typename Cells>
bool IsSet(const Cells& cells, std::size_t cell) {
  return IsSet(cells[cell]);
}

// The cell of a table row.
template <typename Cells>
bool IsSetForRow(const Cells& cells, int row) {
  return IsSet(cells, CellOfRow(row));
}

const std::string& RowName(const CodeTable& table, int row) {
  static const std::string none;
  return row >= 0 && static_cast<std::size_t>(row) < table.names.size()
             ? table.names[static_cast<std::size_t>(row)]
             : none;
}

bool BaudPasses(const ListEntry& e, const FilterSettings& f) {
  return static_cast<float>(f.min_baud) <= e.baud_rate;
}

bool SoftwarePasses(const ListEntry& e, const FilterSettings& f, const CodeTables& t) {
  return f.software_choice <= 0 || RowName(t.software, f.software_choice) == e.software_name;
}

// Rejects on an avoided flag, or when none of the required flags is carried.
bool FlagsPass(const ListEntry& e, const FilterSettings& f, const CodeTables& t) {
  bool must_wanted = false;
  bool must_found = false;
  for (int row = 1; row <= kFlagRowCount; ++row) {
    must_wanted |= IsSetForRow(f.must_flags, row);
    if (!FlagPresent(t, row, e.flags)) continue;
    if (IsSetForRow(f.avoid_flags, row)) return false;
    must_found |= IsSetForRow(f.must_flags, row);
  }
  return !must_wanted || must_found;
}

bool ComputerTypePasses(const ListEntry& e, const FilterSettings& f, const CodeTables& t) {
  const std::string_view type = std::string_view(e.codes).substr(0, 1);
  const auto& codes = t.computer_type.codes;
  for (int row = 1; row <= kComputerTypeRows && static_cast<std::size_t>(row) < codes.size(); ++row)
    if (IsSetForRow(f.avoid_computer_types, row) &&
        type.find(codes[static_cast<std::size_t>(row)]) != std::string_view::npos)
      return false;
  return true;
}

// list_phone is the number as listed: the dialing form may have lost its area code or gained
// the dialing prefix, and neither is the exchange.
bool ClassesPass(const CallClass& c, std::string_view list_phone, const FilterSettings& f,
                 const Geography& g) {
  const auto& cells = f.avoid_classes;
  if (IsSet(cells, kClassA) && c.in_home_area) return false;
  if (IsSet(cells, kClassB) && c.in_second_area) return false;
  if (IsSet(cells, kClassL) && c.long_distance) return false;
  if (IsSet(cells, kClass800) && c.toll_free) return false;
  if (!c.in_home_area || !(IsSet(cells, kClassP) || IsSet(cells, kClassQ))) return true;
  const bool listed = PrefixListed(g, ExchangePrefix(list_phone));
  if (IsSet(cells, kClassP) && !listed) return false;
  if (IsSet(cells, kClassQ) && listed) return false;
  return true;
}

using Decoder = void (*)(ListEntry&, const CodeTables&);

// An entry whose code field holds one character after another at position (1..9), cut and
// decoded as the pass does the field its rule reads (none for a rule that reads the code
// itself). One entry serves all 256, its field set anew each time: a fresh entry with every
// field decoded was most of the cost of a plan.
class CodeProbe {
 public:
  CodeProbe(const CodeTables& t, int position, Decoder decode)
      : t_(t),
        at_(static_cast<std::size_t>(position - 1)),
        code_position_(position % 2 == 1),
        decode_(decode) {
    e_.codes = "O O O O O";
  }
  const ListEntry& With(char c) {
    e_.codes[at_] = c == ' ' && code_position_ ? 'O' : c;
    if (decode_ != nullptr) decode_(e_, t_);
    return e_;
  }

 private:
  const CodeTables& t_;
  std::size_t at_;
  bool code_position_;  // a code's own column, not a blank between two
  Decoder decode_;
  ListEntry e_;
};

}  // namespace

bool EntryPassesFilter(const ListEntry& e, const FilterSettings& f, const CodeTables& t,
                       const Geography& g) {
  return BaudPasses(e, f) && SoftwarePasses(e, f, t) && FlagsPass(e, f, t) &&
         ComputerTypePasses(e, f, t) && ClassesPass(e.call_class, e.list_phone, f, g);
}

bool FilterVerdict(const ListEntry& e, const FilterSettings& f, const CodeTables& t,
                   const Geography& g) {
  if (f.skip_inactive != 0 && e.inactive) return false;
  return EntryPassesFilter(e, f, t, g);
}

// The classes of ClassesPass's first four rules as bits.
unsigned ClassBits(const CallClass& c) {
  return unsigned{c.in_home_area} | unsigned{c.in_second_area} << 1 |
         unsigned{c.long_distance} << 2 | unsigned{c.toll_free} << 3;
}

// Each table is the plain rule asked once for every character it can meet.
FilterPlan::FilterPlan(const FilterSettings& f, const CodeTables& t, const Geography& g)
    : geo_(g), skip_inactive_(f.skip_inactive != 0) {
  const auto& cells = f.avoid_classes;
  avoided_classes_ = ClassBits({.in_home_area = IsSet(cells, kClassA),
                                .in_second_area = IsSet(cells, kClassB),
                                .long_distance = IsSet(cells, kClassL),
                                .toll_free = IsSet(cells, kClass800)});
  avoid_unlisted_prefix_ = IsSet(cells, kClassP);
  avoid_listed_prefix_ = IsSet(cells, kClassQ);
  for (int row = 1; row <= kFlagRowCount; ++row) {
    const std::uint64_t bit = std::uint64_t{1} << row;
    if (IsSetForRow(f.avoid_flags, row)) avoided_rows_ |= bit;
    if (IsSetForRow(f.must_flags, row)) required_rows_ |= bit;
  }
  constexpr std::uint64_t kFlagRowBits = ((std::uint64_t{1} << kFlagRowCount) - 1) << 1;
  CodeProbe computer_type(t, 1, nullptr);
  CodeProbe baud(t, 3, DecodeBaud);
  CodeProbe software(t, 7, DecodeSoftware);
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const auto at = static_cast<std::size_t>(c);
    flag_row_[at] = FlagRowsPresent(t, std::string_view(&ch, 1)) & kFlagRowBits;
    computer_type_ok_[at] = ComputerTypePasses(computer_type.With(ch), f, t);
    baud_ok_[at] = BaudPasses(baud.With(ch), f);
    software_ok_[at] = SoftwarePasses(software.With(ch), f, t);
  }
}

bool FilterPlan::Passes(const TakenEntry& e) const {
  const std::string_view line = e.line;  // an entry line: at least 77 characters
  const auto code = [&](std::size_t position) {
    return static_cast<unsigned char>(line[kCodes.Offset() + position - 1]);
  };
  bool passes = !(skip_inactive_ & e.inactive);
  passes &= (baud_ok_[code(3)] & software_ok_[code(7)] & computer_type_ok_[code(1)]) != 0;
  passes &= (ClassBits(e.call_class) & avoided_classes_) == 0;
  // Whether the filter names flags at all is the same for the whole pass.
  if ((avoided_rows_ | required_rows_) != 0) {
    std::uint64_t rows = line[kIbeccMark.Offset()] == 'I' ? flag_row_['i'] : 0;
    for (std::size_t i = kFlags.Offset(); i < kFlags.End(); ++i)
      rows |= flag_row_[static_cast<unsigned char>(line[i])];
    passes &= (rows & avoided_rows_) == 0;
    passes &= (required_rows_ == 0) | ((rows & required_rows_) != 0);
  }
  if (avoid_listed_prefix_ | avoid_unlisted_prefix_) passes &= PrefixRulePasses(e);
  return passes;
}

// Only a number in the home area is judged by its exchange prefix, as the list gives it.
bool FilterPlan::PrefixRulePasses(const TakenEntry& e) const {
  if (!e.call_class.in_home_area) return true;
  const bool listed = PrefixListed(geo_, ExchangePrefix(e.phone));
  return !(avoid_unlisted_prefix_ & !listed) & !(avoid_listed_prefix_ & listed);
}

}  // namespace quelt
