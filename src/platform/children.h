#pragma once
// Outside programs, run to their end while the program waits, and the raw console they share.
// Programs are always started from an argument vector: no text ever reaches a shell.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/piped_child.h"

namespace quelt {

class Children {
 public:
  virtual ~Children() = default;
  // Hands the terminal to outside output (child programs, the dialer's "con" device) and back.
  // Resume redraws the whole screen from the model. Calls nest: only the outer pair acts.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Ends every suspension at once, for a way out (the credits) that may start inside one; the
  // Resume calls still pending then do nothing.
  virtual void TakeScreenBack() = 0;
  // Runs argv[0] (a path, or a name looked up on PATH) in dir and waits for it. Suspends the
  // screen around the run unless it is already suspended. Answers the exit status, or -1 when
  // the program could not be started.
  virtual int Run(const std::vector<std::string>& argv, const std::filesystem::path& dir) = 0;
  // Starts argv[0] (as Run finds it) in dir beside the program, with the screen kept; nullptr
  // when it cannot be started.
  virtual std::unique_ptr<PipedChild> Start(const std::vector<std::string>& argv,
                                            const std::filesystem::path& dir) = 0;
  // Raw bytes to the terminal while suspended (what a DOS program would send to "con").
  virtual void WriteConsole(std::string_view bytes) = 0;
};

// The terminal handed to outside output for one scope, given back however the scope ends.
class SuspendedScreen {
 public:
  explicit SuspendedScreen(Children& children) : children_(children) { children_.Suspend(); }
  ~SuspendedScreen() { children_.Resume(); }
  SuspendedScreen(const SuspendedScreen&) = delete;
  SuspendedScreen& operator=(const SuspendedScreen&) = delete;

 private:
  Children& children_;
};

}  // namespace quelt
