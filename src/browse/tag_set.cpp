/*
 * Keeps the tag marks as bits, 14 to a cell; numbers outside the cells read as untagged, and
 * setting them does nothing.
 */
#include "browse/tag_set.h"

namespace quelt {
namespace {

constexpr int kBitsPerCell = 14;
constexpr int kLastEntry = 1400;

// The sign is tested first because -5 / 14 is 0 in C++. Entry 1400 falls in cell 100, the last
// one.
bool InRange(int n) { return n >= 0 && n / kBitsPerCell < 101; }

}  // namespace

bool IsTagged(const TagSet& tags, int n) {
  if (!InRange(n)) return false;
  return (tags.cells[n / kBitsPerCell] >> (n % kBitsPerCell)) & 1u;
}

void SetTagBit(TagSet& tags, int n, bool on) {
  if (!InRange(n)) return;
  const auto bit = static_cast<std::uint16_t>(1u << (n % kBitsPerCell));
  auto& cell = tags.cells[n / kBitsPerCell];
  cell = static_cast<std::uint16_t>(on ? (cell | bit) : (cell & ~bit));
}

void ClearAllTags(TagSet& tags) { tags.cells.fill(0); }

bool AnyTagged(const TagSet& tags) {
  for (int n = 1; n <= kLastEntry; ++n)
    if (IsTagged(tags, n)) return true;
  return false;
}

}  // namespace quelt
