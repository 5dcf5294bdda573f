#pragma once
// The call screen's history: the rows that scrolled off its top, the newest kept in a ring of
// a fixed number of rows, so that what it holds stays bounded however long a board talks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/cell_buffer.h"

namespace quelt {

class Scrollback {
 public:
  static constexpr std::size_t kDefaultLines = 10000;

  explicit Scrollback(std::size_t capacity = kDefaultLines);

  // The row of the screen that is about to leave its top.
  void Keep(const CellBuffer& screen, int row);

  // Lines are numbered from 0, the first ever kept; those from First() to before End() are held.
  std::uint64_t First() const { return end_ - Size(); }
  std::uint64_t End() const { return end_; }
  std::size_t Size() const { return rows_held_; }
  std::size_t Capacity() const { return capacity_; }
  // A held line's kScreenCols cells.
  std::span<const Cell> Line(std::uint64_t number) const;
  // The memory of the cells, which the capacity bounds.
  std::size_t HeldBytes() const { return cells_.capacity() * sizeof(Cell); }

 private:
  std::size_t capacity_;
  std::vector<Cell> cells_;  // capacity_ rows once the first is kept, line n at row n % capacity_
  std::size_t rows_held_ = 0;
  std::uint64_t end_ = 0;
};

}  // namespace quelt
