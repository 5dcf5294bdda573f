#include "core/line_editor.h"

#include "core/console.h"
#include "core/console_helpers.h"
#include "platform/key_codes.h"

namespace quelt {

const LineRules kConsoleLine{255, [](char c) { return static_cast<unsigned char>(c) >= ' '; },
                             true};

namespace {

std::optional<std::string> Edit(Console& p, const LineRules& rules, bool escape_gives_up) {
  std::string line;
  for (;;) {
    const Key key = WaitKey(p);
    if (key == Key::Of(key::kEnter)) break;
    if (escape_gives_up && key == Key::Of(key::kEscape)) return std::nullopt;
    if (key == Key::Of(key::kBackspace)) {
      if (!line.empty()) {
        line.pop_back();
        RubOut(p);
      }
    } else if (!key.IsExtended() && rules.takes(key.Char()) && line.size() < rules.max_length) {
      line += DosText(key);
      Print(p, DosText(key));
    }
  }
  if (rules.ends_screen_line) p.screen().NewLine();
  return line;
}

}  // namespace

std::string EditLine(Console& p, const LineRules& rules) { return *Edit(p, rules, false); }

std::optional<std::string> EditLineOrEscape(Console& p, const LineRules& rules) {
  return Edit(p, rules, true);
}

std::string LineInput(Console& p, std::string_view prompt) {
  Print(p, std::string(prompt) + "? ");
  return EditLine(p, kConsoleLine);
}

}  // namespace quelt
