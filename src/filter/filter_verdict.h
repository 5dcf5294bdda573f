#pragma once
// The verdict that decides whether an entry is shown: on an entry cut and decoded for the filter
// (the rules as written), and on a taken line through tables built once per pass (the same
// verdict without cutting or decoding anything).
#include <array>
#include <cstdint>

namespace quelt {

struct CodeTables;
struct FilterSettings;
struct Geography;
struct ListEntry;
struct TakenEntry;

// The rules in their order, on the fields DecodeFilterFields and the call class left.
bool EntryPassesFilter(const ListEntry& e, const FilterSettings& f, const CodeTables& t,
                       const Geography& g);
// The skip-inactive rule, then EntryPassesFilter.
bool FilterVerdict(const ListEntry& e, const FilterSettings& f, const CodeTables& t,
                   const Geography& g);

// FilterVerdict on the raw line: each code character and flag letter answered by a table.
// Takes the settings as they are when it is made; holds a reference to the geography, which
// must outlive it unchanged.
class FilterPlan {
 public:
  FilterPlan(const FilterSettings& f, const CodeTables& t, const Geography& g);
  bool Passes(const TakenEntry& e) const;

 private:
  bool PrefixRulePasses(const TakenEntry& e) const;  // classes P and Q

  const Geography& geo_;
  // Every rule is asked of every entry and the answers are joined without a branch: the
  // verdicts of a list come in no order a processor could guess.
  bool skip_inactive_ = false;
  std::array<std::uint64_t, 256> flag_row_{};  // a flag letter to its row bit
  std::uint64_t avoided_rows_ = 0;
  std::uint64_t required_rows_ = 0;
  unsigned avoided_classes_ = 0;        // of classes A, B, L and 800, one bit each
  bool avoid_listed_prefix_ = false;    // class Q
  bool avoid_unlisted_prefix_ = false;  // class P
  // Per character of the code field: 1 when the rule of that position lets it through.
  std::array<std::uint8_t, 256> computer_type_ok_{};
  std::array<std::uint8_t, 256> baud_ok_{};
  std::array<std::uint8_t, 256> software_ok_{};
};

}  // namespace quelt
