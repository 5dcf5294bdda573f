/*
 * Splits a byte stream into text runs, controls and complete sequences, and hands them to a sink
 * in the order they arrive. Feed passes plain text on in runs and sends the other bytes one at a
 * time through a state machine. The state, the collected parameters and the tune length live in
 * the object, so a sequence may be cut anywhere between two Feed calls. Strings and music are
 * swallowed until their end.
 */
#include "call_screen/ansi_parser.h"

#include <algorithm>

namespace quelt {
namespace {

constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kShiftOut = 0x0E;  // ends an ANSI music string
constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kSub = 0x1A;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kDel = 0x7F;
constexpr int kLargestParam = 9999;  // enough for any screen; keeps the sum from overflowing

bool IsC0(std::uint8_t b) { return b < 0x20; }
bool IsIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsParamByte(std::uint8_t b) { return (b >= '0' && b <= '9') || b == ';'; }
bool IsPrivateMarker(std::uint8_t b) { return b >= 0x3C && b <= 0x3F; }
bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The view points at a local character, so the sink must use or copy it before returning.
void Glyph(std::uint8_t byte, AnsiSink& sink) {
  const char glyph = static_cast<char>(byte);
  sink.Text(std::string_view(&glyph, 1));
}

}  // namespace

// The count is tested first, which keeps the index inside the array. A given 0 also yields the
// fallback, so ESC [ 0 A moves as far as ESC [ A.
int CsiCommand::Param(int i, int fallback) const {
  if (i >= count || params[static_cast<std::size_t>(i)] == 0) return fallback;
  return params[static_cast<std::size_t>(i)];
}

// Text comes in long runs between sequences: each run is handed over whole.
void AnsiParser::Feed(std::string_view bytes, AnsiSink& sink) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (state_ == State::Ground) {
      // Only bytes below 0x20 end a run; DEL and 0x80-0xFF stay in it as glyphs.
      const auto text_end =
          std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                       [](char c) { return IsC0(static_cast<std::uint8_t>(c)); });
      const auto end = static_cast<std::size_t>(text_end - bytes.begin());
      if (end > at) {
        sink.Text(bytes.substr(at, end - at));
        at = end;
        continue;
      }
    }
    Step(static_cast<std::uint8_t>(bytes[at++]), sink);
  }
}

void AnsiParser::Reset() {
  state_ = State::Ground;
  csi_ = CsiCommand{};
  tune_length_ = 0;
}

void AnsiParser::Step(std::uint8_t byte, AnsiSink& sink) {
  // From any state: ESC starts over; CAN and SUB cancel whatever was under way, and outside a
  // sequence they are glyphs as any other control.
  if (byte == kEsc) return EnterEscape();
  if ((byte == kCan || byte == kSub) && state_ != State::Ground) {
    state_ = State::Ground;
    return;
  }
  switch (state_) {
    case State::Ground:
      if (IsC0(byte)) return sink.Control(byte);
      return Glyph(byte, sink);
    case State::Escape:
      return InEscape(byte, sink);
    case State::EscapeIntermediate:
      return InEscapeIntermediate(byte, sink);
    case State::CsiEntry:
    case State::CsiParam:
    case State::CsiIntermediate:
    case State::CsiIgnore:
      return InCsi(byte, sink);
    // ST is ESC and a backslash: the ESC has already left the string at the top of Step, and the
    // backslash then reaches the sink as an ordinary Escape.
    case State::OscString:
      if (byte == kBel) state_ = State::Ground;
      return;
    case State::ControlString:
      return;
    case State::Music:
      return InMusic(byte);
  }
}

// Clearing the command here keeps parameters of an abandoned sequence out of the next one.
void AnsiParser::EnterEscape() {
  state_ = State::Escape;
  csi_ = CsiCommand{};
}

void AnsiParser::InEscape(std::uint8_t byte, AnsiSink& sink) {
  // A control inside a sequence acts at once and leaves the state alone, so the sequence goes on
  // after it.
  if (IsC0(byte)) return sink.Control(byte);
  if (byte == kDel) return;
  if (IsIntermediate(byte)) {
    state_ = State::EscapeIntermediate;
    return;
  }
  switch (byte) {
    case '[':
      state_ = State::CsiEntry;
      return;
    case ']':
      state_ = State::OscString;
      return;
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::ControlString;
      return;
    default:
      break;
  }
  state_ = State::Ground;
  if (byte >= 0x30 && byte <= 0x7E) sink.Escape(static_cast<char>(byte));
}

// These sequences are consumed without telling the sink: in ESC ( B the parenthesis leads here and
// the B ends it.
void AnsiParser::InEscapeIntermediate(std::uint8_t byte, AnsiSink& sink) {
  if (IsC0(byte)) return sink.Control(byte);
  if (byte == kDel || IsIntermediate(byte)) return;
  state_ = State::Ground;  // the sequence is complete, or broken by a byte it cannot hold
}

void AnsiParser::InCsi(std::uint8_t byte, AnsiSink& sink) {
  if (IsC0(byte)) return sink.Control(byte);
  if (byte == kDel) return;
  // A malformed sequence is still read up to its final byte; otherwise its remaining bytes would
  // show up as text.
  if (state_ == State::CsiIgnore) {
    if (IsFinal(byte)) state_ = State::Ground;
    return;
  }
  if (IsFinal(byte)) return Dispatch(byte, sink);
  if (IsIntermediate(byte)) {
    csi_.intermediates = true;
    state_ = State::CsiIntermediate;
  } else if (state_ == State::CsiEntry && IsPrivateMarker(byte)) {
    csi_.private_marker = static_cast<char>(byte);
    // Parameters may not follow an intermediate byte; such a sequence falls through to CsiIgnore.
    state_ = State::CsiParam;
  } else if (state_ != State::CsiIntermediate && IsParamByte(byte)) {
    Param(byte);
  } else {
    state_ = State::CsiIgnore;  // a colon, a misplaced marker, or a byte outside the set
  }
}

// Builds the numbers digit by digit. For "5;10" the count becomes 1 and the value 5, the semicolon
// makes the count 2, and 1 then 0 give 10. A leading semicolon counts an empty first parameter,
// left at 0.
void AnsiParser::Param(std::uint8_t byte) {
  state_ = State::CsiParam;
  if (csi_.count == 0) csi_.count = 1;
  if (byte == ';') {
    // A semicolon after the 16th parameter discards the whole sequence, which also keeps the index
    // below within the array.
    if (csi_.count == CsiCommand::kMaxParams) {
      state_ = State::CsiIgnore;
      return;
    }
    ++csi_.count;
    return;
  }
  int& value = csi_.params[static_cast<std::size_t>(csi_.count - 1)];
  value = std::min(value * 10 + (byte - '0'), kLargestParam);
}

void AnsiParser::Dispatch(std::uint8_t final, AnsiSink& sink) {
  csi_.final = static_cast<char>(final);
  // Only the bare form starts a tune; with a parameter, as in ESC [ 1 M, the command goes to the
  // sink.
  if ((final == 'M' || final == 'N') && csi_.count == 0 && csi_.Plain()) {
    state_ = State::Music;
    tune_length_ = 0;
    return;
  }
  state_ = State::Ground;
  sink.Csi(csi_);
}

void AnsiParser::InMusic(std::uint8_t byte) {
  // Without the limit, a tune lacking its SO could swallow the rest of the call. The byte that
  // exceeds the limit is dropped as well.
  if (byte == kShiftOut || ++tune_length_ > kLongestTune) state_ = State::Ground;
}

}  // namespace quelt
