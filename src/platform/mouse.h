#pragma once
// The mouse as the DOS mouse driver offers it: reset, show, hide, position and buttons.
namespace quelt {

struct MouseReading {
  int x_pixels = 0;  // 8 pixels per cell: column = x / 8 + 1
  int y_pixels = 0;  // row = y / 8 + 1
  int buttons = 0;   // held now: bit 0 left, bit 1 right
};

class Mouse {
 public:
  virtual ~Mouse() = default;
  // The driver's reset answer: -1 for a two-button mouse, 0 when there is no mouse.
  virtual int Reset() = 0;
  // Clicks made while the pointer was hidden are dropped: nobody was reading them.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual MouseReading Read() = 0;
};

}  // namespace quelt
