// Feeds arbitrary bytes, as a board would send them, to the terminal that draws a call: the
// cursor stays on the screen and a reply is only ever a cursor report. The first byte picks
// where the input is cut into two reads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "call_screen/ansi_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = data[0] % (bytes.size() + 1);
  quelt::CellBuffer screen;
  quelt::AnsiTerminal terminal(screen);
  for (std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
    const quelt::TerminalEffects effects = terminal.Feed(piece);
    if (!effects.reply.empty() &&
        (!effects.reply.starts_with("\x1b[") || !effects.reply.ends_with('R')))
      std::abort();
    if (screen.CursorRow() < 1 || screen.CursorRow() > quelt::kScreenRows) std::abort();
    if (screen.CursorCol() < 1 || screen.CursorCol() > quelt::kScreenCols) std::abort();
  }
  return 0;
}
