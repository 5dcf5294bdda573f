#include "export/board_names.h"

#include <charconv>

namespace quelt {

std::string NumberedName(std::string_view name, long number) {
  return std::string(name) + " #" + std::to_string(number);
}

// A name another board was given by numbering ("Club #7" for board 7) may come again as a
// board's own name; any name of that form whose board was numbered counts as taken, which at
// worst numbers a board that needed no number.
bool DistinctNames::NumberedAsGiven(std::string_view name) const {
  const std::size_t mark = name.rfind(" #");
  if (mark == std::string_view::npos) return false;
  const std::string_view digits = name.substr(mark + 2);
  long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return false;
  return static_cast<std::size_t>(number) < numbered_.size() &&
         numbered_[static_cast<std::size_t>(number)];
}

bool DistinctNames::Taken(const std::string& name) const {
  return plain_.contains(key_(name)) || NumberedAsGiven(name);
}

std::string DistinctNames::Give(long number, std::string name) {
  if (!Taken(name)) {
    plain_.insert(key_(name));
    return name;
  }
  // A board's own number ends the name, so two numbered names never meet; only a board's own
  // name given before can still be the same, and then the number goes on once more.
  do name = NumberedName(name, number);
  while (plain_.contains(key_(name)));
  if (number >= 0) {
    const auto at = static_cast<std::size_t>(number);
    if (at >= numbered_.size()) numbered_.resize(at + 1);
    numbered_[at] = true;
  }
  return name;
}

}  // namespace quelt
