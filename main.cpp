// Picks the real terminal platform, runs the program, returns its exit status.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/terminal/terminal_platform.h"

int main(int argc, char** argv) {
  std::string error;
  auto platform = quelt::MakeTerminalPlatform(error);
  if (!platform) {
    std::fprintf(stderr, "quelt: %s\n", error.c_str());
    return 1;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quelt::RunProgram(*platform, args, std::filesystem::current_path());
}
