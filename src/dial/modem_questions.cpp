#include "dial/modem_questions.h"

#include <array>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "platform/cell_buffer.h"
#include "platform/key_codes.h"
#include "platform/link_question.h"
#include "platform/screen_types.h"
#include "platform/secret_text.h"
#include "platform/serial.h"

namespace quelt {
namespace {

constexpr int kNoticeRows = 2;  // the bottom rows a notice may take
constexpr int kFirstNoticeRow = kScreenRows - kNoticeRows + 1;

// A board's text is shown as printable ASCII, a character that is none as "?": nothing it
// says can move the terminal.
std::string ScreenText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\r\n";
    } else if (byte >= ' ' && byte < 0x7F) {
      shown += c;
    } else if ((byte & 0xC0) != 0x80 && c != '\r') {  // one "?" for a whole UTF-8 sequence
      shown += '?';
    }
  }
  return shown;
}

bool IsAltX(Key key) { return key == Key::Extended(key::Scan::AltX); }
bool IsEscape(Key key) { return key == Key::Of(key::kEscape); }

// Only "Y" takes the key; "N" or Escape refuses it, other keys wait.
bool AskYesNo(Console& con, SerialLink& modem, const CallScreenFeed& draw) {
  for (;;) {
    const Key key = WaitKey(con);
    if (key == Key::Of('Y') || key == Key::Of('y')) {
      draw("Y\r\n");
      modem.Answer(SecretText("Y"));
      return true;
    }
    if (key == Key::Of('N') || key == Key::Of('n') || IsEscape(key) || IsAltX(key)) {
      draw("N\r\n");
      modem.Refuse();
      return !IsAltX(key);
    }
  }
}

// The typed line goes to the server in UTF-8; without echo nothing of it is drawn.
bool AskLine(Console& con, SerialLink& modem, const CallScreenFeed& draw, bool echo) {
  SecretText typed;
  for (;;) {
    const Key key = WaitKey(con);
    if (key == Key::Of(key::kEnter)) {
      draw("\r\n");
      modem.Answer(typed);
      return true;
    }
    if (IsEscape(key) || IsAltX(key)) {
      draw("\r\n");
      modem.Refuse();
      return !IsAltX(key);
    }
    if (key == Key::Of(key::kBackspace)) {
      if (typed.Empty()) continue;
      typed.DropLastCharacter();
      if (echo) draw("\b \b");
    } else if (!key.IsExtended() && static_cast<unsigned char>(key.Char()) >= ' ' &&
               key.Char() != '\x7F') {
      const std::string text = DosText(key);
      if (typed.Append(Cp437ToUtf8(text)) && echo) draw(text);
    }
  }
}

// The notice is drawn over the board's bottom rows, which come back after the key.
void ShowHangUpReason(Console& con, std::string_view reason) {
  CellBuffer& screen = con.screen();
  std::array<std::array<Cell, kScreenCols>, kNoticeRows> under{};
  for (int row = 0; row < kNoticeRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      under[row][col] = screen.At(kFirstNoticeRow + row, col + 1);
  const int cursor_row = screen.CursorRow(), cursor_col = screen.CursorCol();
  const Colour colour = screen.CurrentColour();
  ShowNotice(con, reason);
  for (int row = 0; row < kNoticeRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      screen.Put(kFirstNoticeRow + row, col + 1, under[row][col]);
  screen.Locate(cursor_row, cursor_col);
  screen.SetColour(colour);
}

}  // namespace

bool ServeModemQuestions(Console& con, SerialLink& modem, const CallScreenFeed& draw) {
  if (const std::optional<LinkQuestion> question = modem.Question()) {
    FlushKeys(con);  // keys typed while dialing are no answer
    draw(ScreenText(question->text));
    if (question->kind == LinkQuestion::Kind::YesNo) return AskYesNo(con, modem, draw);
    return AskLine(con, modem, draw, question->echo);
  }
  const std::string reason = modem.TakeHangUpReason();
  if (!reason.empty()) ShowHangUpReason(con, reason);
  return true;
}

}  // namespace quelt
