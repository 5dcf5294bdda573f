/*
 * Keeps what the board draws apart from what the user sees. Bytes given to Feed go through the
 * terminal to call_screen_, with history_ at hand for the rows that scroll off, and Show then
 * composes that screen or the open history, plus any notice, and copies the result to the shown
 * screen. TakeKey decides whether an event is the console's own or goes to the board. Say only
 * stores a notice: it appears, and later goes, when Show next runs.
 */
#include "call_screen/call_console.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/input_event.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/posix/failure.h"
#include "platform/screen_types.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr Colour kNoticePen = Colour::Dos(15, 1);
constexpr int kNoticeRow = 12;  // the middle of the notice's three rows
constexpr std::int64_t kFar = std::int64_t{1} << 40;

struct HistoryKey {
  key::Scan scan;
  std::int64_t lines;
};

constexpr HistoryKey kHistoryKeys[] = {
    {key::Scan::Home, -kFar},
    {key::Scan::PgUp, -kScreenRows},
    {key::Scan::PgDn, kScreenRows},
    {key::Scan::End, kFar},
};

void PutText(CellBuffer& screen, int row, int col, std::string_view text, Colour pen) {
  for (const char c : text) screen.Put(row, col++, Cell{static_cast<std::uint8_t>(c), pen});
}

// A box of the double line around the words, in the middle of the screen.
void DrawNotice(CellBuffer& screen, std::string_view words) {
  const std::string_view text = words.substr(0, kScreenCols - 6);
  // Two cells each side hold the border and a space: 20 characters make a box 24 wide from column
  // 29, and the longest text, 74, one 78 wide from column 2.
  const int width = static_cast<int>(text.size()) + 4;
  const int col = (kScreenCols - width) / 2 + 1;
  const std::string bar(static_cast<std::size_t>(width - 2), '\xCD');
  PutText(screen, kNoticeRow - 1, col, "\xC9" + bar + "\xBB", kNoticePen);
  PutText(screen, kNoticeRow, col, "\xBA " + std::string(text) + " \xBA", kNoticePen);
  PutText(screen, kNoticeRow + 1, col, "\xC8" + bar + "\xBC", kNoticePen);
}

}  // namespace

// The terminal is given call_screen_ and history_, so both must stay declared before it: they are
// then built first and destroyed last.
CallConsole::CallConsole(CellBuffer& shown, Clock& clock, std::filesystem::path capture_dir)
    : shown_(shown),
      clock_(clock),
      capture_dir_(std::move(capture_dir)),
      call_screen_(shown),
      terminal_(call_screen_, &history_),
      composed_(shown) {}

// The history hides the cursor; whatever ends the call must not leave it hidden.
CallConsole::~CallConsole() { shown_.SetCursorVisible(true); }

TerminalEffects CallConsole::Feed(std::string_view bytes) {
  TerminalEffects effects = terminal_.Feed(bytes);
  Show();
  return effects;
}

void CallConsole::Capture(std::string_view from_board) {
  if (const std::optional<Failure> failure = capture_.Take(from_board))
    Say("Capture stopped: " + failure->what + ": " + failure->Words());
}

// The order of the tests matters: ALT-L works with the history open too, and an open history takes
// every other event before ALT-B or the board can have it. The branches that keep the event fall
// through to Show; the other two return without redrawing.
std::optional<Key> CallConsole::TakeKey(const InputEvent& event) {
  if (event.IsKey(Key::Extended(key::Scan::AltL))) {
    ToggleCapture();
  } else if (view_) {
    TakeHistoryKey(event);
  } else if (event.IsKey(Key::Extended(key::Scan::AltB))) {
    // The view copies the call screen here but only refers to history_, which goes on growing
    // beneath it.
    view_.emplace(history_, call_screen_);
  } else if (event.IsKey()) {
    return event.key;
  } else {
    return std::nullopt;
  }
  Show();
  return std::nullopt;
}

void CallConsole::TakeHistoryKey(const InputEvent& event) {
  if (event.IsArrow()) view_->Scroll(event.arrow.dy);
  if (!event.IsKey()) return;
  if (event.IsKey(Key::Of(key::kEscape))) {
    view_.reset();
    return;
  }
  for (const HistoryKey& k : kHistoryKeys)
    if (event.key == Key::Extended(k.scan)) view_->Scroll(k.lines);
}

void CallConsole::ToggleCapture() {
  if (capture_.On()) {
    Say(capture_.Stop());
  } else {
    Say(capture_.Start(capture_dir_, CaptureStamp(clock_)));
  }
}

// A new notice replaces the one showing and starts its time again.
void CallConsole::Say(std::string words) {
  notice_ = std::move(words);
  notice_since_ = clock_.SecondsSinceMidnight();
}

bool CallConsole::NoticeDue() const {
  return !notice_.empty() &&
         SecondsBetween(notice_since_, clock_.SecondsSinceMidnight()) < kNoticeSeconds;
}

// A notice past its time is still due to go: at once.
double CallConsole::SecondsToTimer() const {
  if (notice_.empty()) return Wake::kNoTimer;
  // A notice set 1.5 seconds ago has 0.5 left; one set 3 seconds ago gives 0, not a negative wait.
  return std::max(0.0,
                  kNoticeSeconds - SecondsBetween(notice_since_, clock_.SecondsSinceMidnight()));
}

// Drawn aside first, so that the shown screen changes only where something did.
void CallConsole::Show() {
  if (view_) {
    view_->Draw(composed_);
  } else {
    composed_.CopyFrom(call_screen_);
  }
  // Emptying the words is also what brings SecondsToTimer back to kNoTimer; left in place they
  // would keep it at 0.
  if (!NoticeDue()) notice_.clear();
  if (!notice_.empty()) DrawNotice(composed_, notice_);
  shown_.CopyFrom(composed_);
}

}  // namespace quelt
