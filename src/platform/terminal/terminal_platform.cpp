#include "platform/terminal/terminal_platform.h"

namespace quelt {

// Placeholder until the ncurses backend lands.
std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error) {
  error = "the terminal backend is not built yet";
  return nullptr;
}

}  // namespace quelt
