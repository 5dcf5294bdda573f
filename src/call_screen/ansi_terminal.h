#pragma once
// The board's side of a call drawn as a DOS ANSI console draws it, into the program's own
// 80 x 25 screen model: CP437 glyphs (the controls other than BEL, BS, TAB, LF and CR among
// them, NUL as a blank), the 16 colours with bright and blink, cursor movement
// and positioning, erase in display and line, save and restore cursor, wrap at column 80 and
// scrolling at row 25. A cursor-position request (ESC [ 6 n) is answered. Everything else the
// board sends is consumed without effect, so none of it reaches the user's terminal.
#include <cstdint>
#include <string>
#include <string_view>

#include "call_screen/ansi_parser.h"
#include "platform/cell_buffer.h"
#include "platform/screen_types.h"

namespace quelt {

class Scrollback;

// What the board's bytes asked of the world outside the screen.
struct TerminalEffects {
  std::string reply;  // to send back to the board
  int bells = 0;      // BEL codes seen
};

class AnsiTerminal final : private AnsiSink {
 public:
  // Draws from the screen's cursor on, starting in the screen's current colours; the screen's
  // own current colours are left as they are. Each row that scrolls off the top goes to the
  // history, when there is one. Both must outlive the terminal.
  explicit AnsiTerminal(CellBuffer& screen, Scrollback* history = nullptr);

  TerminalEffects Feed(std::string_view bytes);
  // The board is gone: what it left unfinished is dropped, so the modem's words are text.
  void CarrierLost() { parser_.Reset(); }

 private:
  struct Attributes {
    std::uint8_t fg = 7, bg = 0;  // DOS colour numbers 0-7
    bool bright = false, blink = false, reverse = false;
  };

  void Text(std::string_view glyphs) override;
  void Control(std::uint8_t code) override;
  void Escape(char final) override;
  void Csi(const CsiCommand& command) override;

  void SelectGraphics(const CsiCommand& command);
  void SelectGraphic(int code);
  void EraseInDisplay(int mode);
  void EraseInLine(int mode);
  void Erase(int row, int from_col, int to_col);
  void MoveTo(int row, int col);
  void LineFeed();
  void ScrollUp();
  void ReportPosition();
  Colour CurrentColour() const;

  CellBuffer& screen_;
  Scrollback* history_;
  AnsiParser parser_;
  Attributes attributes_;
  int row_, col_;
  int saved_row_ = 1, saved_col_ = 1;
  TerminalEffects effects_;
};

}  // namespace quelt
