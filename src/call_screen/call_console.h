#pragma once
// The user's side of a call: the board's terminal draws on a call screen of its own, and the
// screen the user sees shows it, or the history over it (ALT-B, until Escape), with a short
// notice over both for a moment when a capture starts or ends (ALT-L). The board never sees
// these keys, nor any key while the history is shown; what it sends meanwhile is still drawn
// on the call screen, and shows once the history is closed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "call_screen/ansi_terminal.h"
#include "call_screen/call_capture.h"
#include "call_screen/history_view.h"
#include "call_screen/scrollback.h"
#include "core/input_event.h"
#include "platform/cell_buffer.h"
#include "platform/clock.h"

namespace quelt {

class CallConsole {
 public:
  static constexpr double kNoticeSeconds = 2.0;

  // Takes the shown screen over as it stands; captures go to capture_dir. The screen and the
  // clock must outlive the console.
  CallConsole(CellBuffer& shown, Clock& clock, std::filesystem::path capture_dir);
  ~CallConsole();
  CallConsole(const CallConsole&) = delete;
  CallConsole& operator=(const CallConsole&) = delete;

  // Bytes for the call screen (the board's, or the dialer's own words), then the user's screen
  // brought up to date.
  TerminalEffects Feed(std::string_view bytes);
  // The line is gone: a sequence the board left open must not swallow the modem's words.
  void CarrierLost() { terminal_.CarrierLost(); }
  // The board's bytes as they arrived, for the capture when one is on.
  void Capture(std::string_view from_board);
  // What of the event goes to the board: a key; none for the keys the console takes, for every
  // key while the history is shown, and for anything not a key.
  std::optional<Key> TakeKey(const InputEvent& event);
  // Seconds until the notice goes, Wake::kNoTimer when none is shown.
  double SecondsToTimer() const;

  const Scrollback& History() const { return history_; }

 private:
  void TakeHistoryKey(const InputEvent& event);
  void ToggleCapture();
  void Say(std::string words);
  bool NoticeDue() const;
  void Show();

  CellBuffer& shown_;
  Clock& clock_;
  std::filesystem::path capture_dir_;
  CellBuffer call_screen_;
  Scrollback history_;
  AnsiTerminal terminal_;
  std::optional<HistoryView> view_;
  CallCapture capture_;
  std::string notice_;
  double notice_since_ = 0;
  CellBuffer composed_;
};

}  // namespace quelt
