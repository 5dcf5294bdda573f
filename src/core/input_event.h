#pragma once
// What the user did, as one value: a key, an arrow, or a click; and the click
// rules of a screen as a table of the areas that stand for keys.
#include <optional>
#include <span>

#include "platform/key_codes.h"
#include "platform/screen_types.h"

namespace quelt {

struct Arrow {
  int dy = 0;  // -1 up, 1 down
  int dx = 0;  // -1 left, 1 right
  friend bool operator==(Arrow, Arrow) = default;
};

enum class MouseButton { Left, Right };

struct Click {
  ScreenPos pos;
  MouseButton button = MouseButton::Left;
};

struct InputEvent {
  enum class Kind { None, Key, Arrow, Click };

  static InputEvent OfKey(Key key);
  static InputEvent OfArrow(Arrow arrow);
  static InputEvent OfClick(Click click);

  explicit operator bool() const { return kind != Kind::None; }
  bool IsKey() const { return kind == Kind::Key; }
  bool IsKey(Key k) const { return IsKey() && key == k; }
  bool IsArrow() const { return kind == Kind::Arrow; }
  bool IsClick() const { return kind == Kind::Click; }

  Kind kind = Kind::None;
  Key key;      // Kind::Key
  Arrow arrow;  // Kind::Arrow
  Click click;  // Kind::Click
};

// Cells of the screen that stand for a key when clicked with either button: `rows` rows from
// `row` down, columns first_col to last_col.
struct ClickArea {
  int row;
  int first_col;
  int last_col;
  char key;
  int rows = 1;
};

// The key of the first area that holds the position; nothing outside them all.
std::optional<char> KeyForClick(std::span<const ClickArea> areas, ScreenPos pos);

}  // namespace quelt
