#include "core/line_editor.h"

#include "core/console.h"
#include "core/console_helpers.h"
#include "platform/key_codes.h"

namespace quelt {

const LineRules kConsoleLine{255, [](char c) { return static_cast<unsigned char>(c) >= ' '; },
                             true};

std::string EditLine(Console& p, const LineRules& rules) {
  std::string line;
  for (;;) {
    const std::string key = WaitKey(p);
    if (key == key::Char(key::kEnter)) break;
    if (key == key::Char(key::kBackspace)) {
      if (!line.empty()) {
        line.pop_back();
        RubOut(p);
      }
    } else if (key.size() == 1 && rules.takes(key[0]) && line.size() < rules.max_length) {
      line += key;
      Print(p, key);
    }
  }
  if (rules.ends_screen_line) p.screen().NewLine();
  return line;
}

std::string LineInput(Console& p, std::string_view prompt) {
  Print(p, std::string(prompt) + "? ");
  return EditLine(p, kConsoleLine);
}

}  // namespace quelt
