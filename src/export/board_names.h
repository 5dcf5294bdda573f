#pragma once
// The names tagged boards are written under, one entry each: a board whose name (as the
// terminal program matches names) another board of the export already has is written with its
// number in the list after it, "2400 Club #7". The memory kept is one name for each distinct
// name and one bit for each board number.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quelt {

class DistinctNames {
 public:
  using KeyOf = std::string (*)(std::string_view name);
  explicit DistinctNames(KeyOf key) : key_(key) {}

  // The name board number writes name under; the same calls in the same order give the same
  // names.
  std::string Give(long number, std::string name);

 private:
  bool Taken(const std::string& name) const;
  bool NumberedAsGiven(std::string_view name) const;

  KeyOf key_;
  std::unordered_set<std::string> plain_;  // the keys of the names given as they came
  std::vector<bool> numbered_;             // the boards given a number
};

// name with number after it, as DistinctNames writes it.
std::string NumberedName(std::string_view name, long number);

}  // namespace quelt
