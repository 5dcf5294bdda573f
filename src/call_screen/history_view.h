#pragma once
// The call's history as the user pages through it: the lines that scrolled off the call screen,
// oldest first, followed by the call screen as it was when the view opened, 25 rows at a time.
// The view opens on the last 25 lines of the history; what arrives meanwhile is not shown.
#include <cstdint>

#include "call_screen/scrollback.h"
#include "platform/cell_buffer.h"

namespace quelt {

class HistoryView {
 public:
  // The history must outlive the view.
  HistoryView(const Scrollback& history, const CellBuffer& call_screen);

  // Moves the top row by that many lines, down for a positive count; it stops at the oldest line
  // held and where the call screen fills the view.
  void Scroll(std::int64_t lines);
  void Draw(CellBuffer& screen) const;

 private:
  std::uint64_t Earliest() const;
  std::uint64_t Top() const;

  const Scrollback& history_;
  CellBuffer call_screen_;
  std::uint64_t screen_start_;  // the line number of the call screen's first row
  std::uint64_t top_;           // the line shown on row 1
};

}  // namespace quelt
