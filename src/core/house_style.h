#pragma once
// The list keeper's voice, settled at the end of every pass's preamble: the quips some texts
// end with, and the name a list of another keeper gives flag "i".
#include <string>

namespace quelt {

struct CodeTables;
struct Settings;

struct HouseStyle {
  bool quips = true;
  bool enemy_list = false;  // flag "i" is shown as "ENEMY LIST"; once set, for the rest of the run
};

// The quip a text ends with, with its leading blank; empty while the quips are off.
std::string QuipText(const Settings& settings, const HouseStyle& style);

// The name shown for a row of the flag table; empty for a row outside it.
const std::string& ShownFlagName(const CodeTables& tables, int row, const HouseStyle& style);

}  // namespace quelt
