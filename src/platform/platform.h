#pragma once
// Everything the program stands on. Two backends implement it: terminal/ (ncursesw) for
// people, headless/ for tests and benchmarks.
#include "platform/cell_buffer.h"
#include "platform/children.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/network.h"
#include "platform/serial.h"
#include "platform/speaker.h"

namespace quelt {

class Platform {
 public:
  virtual ~Platform() = default;
  CellBuffer& Screen() { return screen_; }
  const CellBuffer& Screen() const { return screen_; }
  virtual Keyboard& Keys() = 0;
  virtual Mouse& Pointer() = 0;
  virtual Clock& Time() = 0;
  virtual Speaker& Sound() = 0;
  virtual SerialPorts& Serial() = 0;
  virtual Network& Net() = 0;
  virtual Children& Programs() = 0;

 private:
  CellBuffer screen_;
};

}  // namespace quelt
