#include "call_screen/scrollback.h"

#include <algorithm>

#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr std::size_t kRow = kScreenCols;

}  // namespace

Scrollback::Scrollback(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void Scrollback::Keep(const CellBuffer& screen, int row) {
  // The whole ring at once: growing it would leave the vector with room beyond the capacity.
  if (cells_.empty()) cells_.resize(capacity_ * kRow);
  const std::size_t at = static_cast<std::size_t>(end_ % capacity_) * kRow;
  const std::span<const Cell> cells = screen.Row(row);
  std::copy(cells.begin(), cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(at));
  rows_held_ = std::min(rows_held_ + 1, capacity_);
  ++end_;
}

std::span<const Cell> Scrollback::Line(std::uint64_t number) const {
  const std::size_t at = static_cast<std::size_t>(number % capacity_) * kRow;
  return std::span<const Cell>(cells_).subspan(at, kRow);
}

}  // namespace quelt
