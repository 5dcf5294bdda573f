// A flood of ANSI art through the board's terminal alone and through the call console around it
// (the call screen shown, the history kept, a capture written), in the 64 KiB reads of a
// flooded line. Prints the time of each and the peak memory.
//   call_console_bench [MEGABYTES] [DIR]   (default 50, the current directory; DIR gets the
//   capture)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "call_screen/ansi_terminal.h"
#include "call_screen/call_console.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"

namespace {

constexpr std::size_t kRead = 1 << 16;

// Lines of coloured CP437 blocks that fill the row and scroll, as a board's art does.
std::string Art(std::size_t bytes) {
  std::string line;
  for (int col = 0; col < 79; ++col) {
    if (col % 8 == 0)
      line += "\x1b[1;3" + std::to_string(col / 8 % 8) + ";4" + std::to_string(col / 16 % 8) + "m";
    line += static_cast<char>(0xB0 + col % 4);
  }
  line += "\x1b[0m\r\n";
  std::string art;
  while (art.size() < bytes) art += line;
  return art;
}

double Seconds(const std::string& art, const std::function<void(std::string_view)>& feed) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < art.size(); at += kRead)
    feed(std::string_view(art).substr(at, kRead));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
  const std::filesystem::path dir = argc > 2 ? argv[2] : std::filesystem::current_path();
  const std::string art = Art(megabytes << 20);

  quelt::CellBuffer screen;
  quelt::AnsiTerminal terminal(screen);
  const double alone = Seconds(art, [&](std::string_view bytes) { terminal.Feed(bytes); });

  quelt::HeadlessPlatform platform;
  quelt::CallConsole console(platform.Screen(), platform.Time(), dir);
  console.TakeKey(quelt::InputEvent::OfKey(quelt::Key::Extended(quelt::key::Scan::AltL)));
  const double around = Seconds(art, [&](std::string_view bytes) {
    console.Capture(bytes);
    console.Feed(bytes);
  });
  console.TakeKey(quelt::InputEvent::OfKey(quelt::Key::Extended(quelt::key::Scan::AltL)));

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "%zu MB of art: terminal alone %.3f s, call console with history and capture %.3f s, "
      "%zu lines kept, peak memory %ld KiB\n",
      megabytes, alone, around, console.History().Size(), usage.ru_maxrss);
  return 0;
}
