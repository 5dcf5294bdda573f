/*
 * Builds input events, setting the kind together with the one member that goes with it, and turns
 * click positions into keys.
 */
#include "core/input_event.h"

namespace quelt {

InputEvent InputEvent::OfKey(Key key) {
  InputEvent event;
  event.kind = Kind::Key;
  event.key = key;
  return event;
}

InputEvent InputEvent::OfArrow(Arrow arrow) {
  InputEvent event;
  event.kind = Kind::Arrow;
  event.arrow = arrow;
  return event;
}

InputEvent InputEvent::OfClick(Click click) {
  InputEvent event;
  event.kind = Kind::Click;
  event.click = click;
  return event;
}

std::optional<char> KeyForClick(std::span<const ClickArea> areas, ScreenPos pos) {
  for (const ClickArea& a : areas) {
    // Row 5 with 2 rows covers rows 5 and 6; the last column is included, unlike the row past the
    // end.
    const bool in_rows = pos.row >= a.row && pos.row < a.row + a.rows;
    if (in_rows && pos.col >= a.first_col && pos.col <= a.last_col) return a.key;
  }
  return std::nullopt;
}

}  // namespace quelt
