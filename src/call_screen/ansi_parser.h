#pragma once
// The board's byte stream split into text, controls and sequences, following the parser
// states of DEC terminals: a sequence is recognised whole however the bytes arrive, and
// strings (OSC, DCS, SOS, PM, APC) and ANSI music (ESC [ M or ESC [ N ... SO, which a DOS
// console without a music driver does not play) are consumed to their end without acting. CP437
// has glyphs
// where ISO 8859 has 8-bit controls, so bytes 0x80-0xFF are always text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quelt {

struct CsiCommand {
  static constexpr int kMaxParams = 16;
  std::array<int, kMaxParams> params{};  // 0 where a parameter was left out
  int count = 0;                         // parameters given, counting empty ones
  char private_marker = 0;               // '<', '=', '>' or '?' right after CSI, else 0
  bool intermediates = false;            // any of 0x20-0x2F before the final byte
  char final = 0;

  int Param(int i, int fallback) const;  // the i-th parameter, fallback when 0 or absent
  bool Plain() const { return private_marker == 0 && !intermediates; }
};

// What the parser found, in order.
class AnsiSink {
 public:
  virtual ~AnsiSink() = default;
  virtual void Text(std::string_view glyphs) = 0;  // a run of them, in one go
  // A C0 control other than ESC; CAN and SUB only outside a sequence (inside, they cancel it).
  virtual void Control(std::uint8_t code) = 0;
  virtual void Escape(char final) = 0;  // ESC and a final byte, no intermediates
  virtual void Csi(const CsiCommand& command) = 0;
};

class AnsiParser {
 public:
  static constexpr std::size_t kLongestTune = 4096;  // beyond it the tune is given up

  void Feed(std::string_view bytes, AnsiSink& sink);
  void Reset();  // back to plain text, whatever sequence, string or tune was under way

 private:
  enum class State {
    Ground,
    Escape,
    EscapeIntermediate,
    CsiEntry,
    CsiParam,
    CsiIntermediate,
    CsiIgnore,
    OscString,      // ends with BEL or ST
    ControlString,  // DCS, SOS, PM, APC: ends with ST
    Music,          // ends with SO
  };

  void Step(std::uint8_t byte, AnsiSink& sink);
  void InEscape(std::uint8_t byte, AnsiSink& sink);
  void InEscapeIntermediate(std::uint8_t byte, AnsiSink& sink);
  void InCsi(std::uint8_t byte, AnsiSink& sink);
  void InMusic(std::uint8_t byte);
  void Param(std::uint8_t byte);
  void Dispatch(std::uint8_t final, AnsiSink& sink);
  void EnterEscape();

  State state_ = State::Ground;
  CsiCommand csi_;
  std::size_t tune_length_ = 0;
};

}  // namespace quelt
