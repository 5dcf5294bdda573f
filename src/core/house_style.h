#pragma once
// The list keeper's voice, settled at the end of every pass's preamble: the quips some texts
// end with, and the name a list of another keeper gives flag "i".
#include <string>
#include <string_view>

namespace quelt {

struct CodeTables;
struct Settings;

struct HouseStyle {
  bool quips = true;
  bool enemy_list = false;  // flag "i" is shown as "ENEMY LIST"; once set, for the rest of the run
};

// What a pass knows of the list's keeper when its preamble ends.
struct KeeperSigns {
  bool list_mentions_keeper = false;  // the preamble names the keeper
  bool compiler_is_keeper = false;    // the compiler file names the keeper
  std::string_view home_area;
};

// The style of a pass, from the one the last pass left: the quips go off for another keeper's
// list and come back only for home area 303; once they were off, flag "i" keeps its enemy's
// name.
HouseStyle SettleHouseStyle(const HouseStyle& last, const KeeperSigns& signs);

// The quip a text ends with, with its leading blank; empty while the quips are off.
std::string QuipText(const Settings& settings, const HouseStyle& style);

// The name shown for a row of the flag table; empty for a row outside it.
const std::string& ShownFlagName(const CodeTables& tables, int row, const HouseStyle& style);

}  // namespace quelt
