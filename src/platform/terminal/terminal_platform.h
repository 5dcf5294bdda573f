#pragma once
// The platform for people: an ncursesw terminal.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace quelt {

// nullptr, with a one-line reason in error, when the terminal cannot be used.
std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error);

}  // namespace quelt
