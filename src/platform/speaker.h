#pragma once
// The PC speaker: a tone of a frequency for a number of clock ticks (18.2 a second).
namespace quelt {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(double hz, double ticks) = 0;
  virtual void Beep() = 0;  // the platform's plain beep
};

}  // namespace quelt
