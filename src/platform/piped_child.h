#pragma once
// An outside program that runs beside this one, its standard input and output a private line
// to the program and its standard error read apart, as the dialer's file transfers need.
// It is started from an argument vector, never through a shell, in a session of its own (the
// terminal's signals are not its), and it never outlives the object that holds it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wake.h"

namespace quelt {

class PipedChild {
 public:
  virtual ~PipedChild() = default;  // a child still running is killed and reaped

  virtual std::string Read() = 0;        // what it wrote to its output, "" when nothing
  virtual std::string ReadErrors() = 0;  // what it wrote to its standard error
  // To its input, waiting while it is busy; false once it takes nothing more.
  virtual bool Write(std::string_view bytes) = 0;
  virtual void CloseInput() = 0;  // it reads the end of its input; what it was given still comes
  virtual void Stop() = 0;        // a signal it may handle, to tidy away and end
  virtual void Kill() = 0;        // at once, so that it can tidy nothing away
  // Its exit status (128 + a signal that ended it) once it has ended and its output is read.
  virtual std::optional<int> Ended() = 0;
  // What to wait on for the child or `also` (a line of the dialer) to have news; without
  // its_output, the child's output is left waiting (the line has no room for it).
  virtual Wake NextWake(const Wake& also, bool its_output) = 0;
  // Bytes of its output written and not yet read.
  virtual std::size_t Unread() { return 0; }
  // Whether it has read all it was given and sleeps, waiting for more: a signal it handles by
  // writing out its file then finds it between writes. True where that cannot be told.
  virtual bool AtRest() { return true; }
};

}  // namespace quelt
