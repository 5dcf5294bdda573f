/*
 * Carries a style from pass to pass and turns it into shown text; the caller must feed each result
 * back in, since the enemy_list mark is stored nowhere else.
 */
#include "core/house_style.h"

#include "core/code_tables.h"
#include "core/settings.h"

namespace quelt {

HouseStyle SettleHouseStyle(const HouseStyle& last, const KeeperSigns& signs) {
  HouseStyle style = last;
  if (!signs.list_mentions_keeper && !signs.compiler_is_keeper) style.quips = false;
  // Tested last so that 303 wins over the line above; an enemy_list set by an earlier pass still
  // stays set.
  if (signs.home_area == "303") style.quips = true;
  if (!style.quips) style.enemy_list = true;
  return style;
}

std::string QuipText(const Settings& settings, const HouseStyle& style) {
  return style.quips ? " " + settings.quip_long : std::string{};
}

// The reference points into tables or at a static string, so it must not outlive tables.
const std::string& ShownFlagName(const CodeTables& tables, int row, const HouseStyle& style) {
  static const std::string kEnemyList = "ENEMY LIST";
  static const std::string kNone;
  const CodeTable& flags = tables.flag;
  if (row < 0 || static_cast<std::size_t>(row) >= flags.names.size()) return kNone;
  const auto at = static_cast<std::size_t>(row);
  // Row 0 is the table's placeholder, never a flag.
  if (style.enemy_list && row >= 1 && row <= kFlagRowCount && flags.codes[at] == "i")
    return kEnemyList;
  return flags.names[at];
}

}  // namespace quelt
