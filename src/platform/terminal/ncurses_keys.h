#pragma once
// Terminal keys as the program's keys; none for a key the program has no code for.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/key_codes.h"

namespace quelt {

// A curses function key (a KEY_* code from wget_wch with KEY_CODE_YES), or one of the
// fallback codes below.
std::optional<Key> KeyForKeyCode(int key_code);

// The sequences xterm-like terminals send for the keys the program knows. Curses learns the
// ones the terminfo entry does not name (a TERM that does not quite match the terminal) as
// key codes kFallbackKeyBase + index, which KeyForKeyCode answers.
inline constexpr int kFallbackKeyBase = 0x1000;
std::size_t FallbackSequenceCount();
std::string_view FallbackSequence(std::size_t index);
// A typed character: printables as their CP437 code, Enter 13, Backspace 8, controls as
// themselves. Escape, Ctrl-C and Ctrl-Z are the caller's to act on first.
std::optional<Key> KeyForChar(char32_t ch);
// Alt plus a character, when it has a DOS code (the letters); none otherwise.
std::optional<Key> KeyForAlt(char32_t ch);

// Raw tty bytes, decoded while curses is suspended. Answers the key at the front of bytes
// and sets used to the bytes it took; used stays 0 when the bytes may be the start of a longer
// sequence and more may come (at_end false). With at_end true a lone Escape is taken as one.
std::optional<Key> DecodeTtyKey(std::string_view bytes, bool at_end, std::size_t& used);

}  // namespace quelt
