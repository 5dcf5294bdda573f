/*
 * Shows a window of rows over one run of line numbers: those below screen_start_ come from the
 * live history, the rest from the copy of the call screen. Scroll moves top_, and both it and Draw
 * go through Top, because the oldest line held can move on between calls.
 */
#include "call_screen/history_view.h"

#include <algorithm>

#include "call_screen/scrollback.h"
#include "platform/screen_types.h"

namespace quelt {

HistoryView::HistoryView(const Scrollback& history, const CellBuffer& call_screen)
    : history_(history),
      call_screen_(call_screen),
      screen_start_(history.End()),
      top_(screen_start_ - std::min<std::uint64_t>(screen_start_, kScreenRows)) {
  top_ = Top();
}

// Lines that arrive while the view is open can push the oldest out of the ring.
std::uint64_t HistoryView::Earliest() const { return std::min(history_.First(), screen_start_); }

std::uint64_t HistoryView::Top() const { return std::clamp(top_, Earliest(), screen_start_); }

void HistoryView::Scroll(std::int64_t lines) {
  const std::uint64_t top = Top();
  const std::uint64_t back = std::min(top, lines < 0 ? static_cast<std::uint64_t>(-lines) : 0);
  const std::uint64_t forward = lines > 0 ? static_cast<std::uint64_t>(lines) : 0;
  top_ = top - back + std::min(forward, screen_start_ - top);
  top_ = Top();
}

void HistoryView::Draw(CellBuffer& screen) const {
  const std::uint64_t top = Top();
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::uint64_t line = top + static_cast<std::uint64_t>(row - 1);
    for (int col = 1; col <= kScreenCols; ++col) {
      if (line >= screen_start_) {
        screen.Put(row, col, call_screen_.At(static_cast<int>(line - screen_start_) + 1, col));
      } else {
        screen.Put(row, col, history_.Line(line)[static_cast<std::size_t>(col - 1)]);
      }
    }
  }
  screen.SetCursorVisible(false);
}

}  // namespace quelt
