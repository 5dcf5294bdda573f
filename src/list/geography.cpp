/*
 * Fills a Geography from two small text files and keeps the home-area text in line with its
 * choice. ReadAreaCodes goes first: its first code names the prefix file that ReadLocalPrefixes
 * opens, and both codes go into the texts of BuildAreaChoiceTexts. That one ends in
 * ChooseHomeArea, which can pick a text only once they are built. Input that cannot be used gives
 * way to defaults or is passed over, without a report to the caller.
 */
#include "list/geography.h"

#include <algorithm>
#include <optional>

#include "core/dos_files.h"
#include "core/number_input.h"
#include "core/settings.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

struct AreaCodes {
  int first = 303;
  int second = 719;
  int home = 303;
  std::string dial_prefix = "303";
};

// All or nothing: a file that fails anywhere gives every default.
std::optional<AreaCodes> ReadAreaCodeFile(const std::filesystem::path& path) {
  std::istringstream in = OpenSmallFile(path);
  if (!in) return std::nullopt;
  NumberInput input(in);
  // Each read depends on the one before it, so the first failure runs through to prefix and one
  // test there covers all four.
  const auto first = input.ReadInteger();
  const auto second = first ? input.ReadInteger() : std::nullopt;
  const auto home = second ? input.ReadInteger() : std::nullopt;
  const auto prefix = home ? input.ReadRestOfLine() : std::nullopt;
  if (!prefix) return std::nullopt;
  AreaCodes codes;
  codes.first = *first >= 0 && *first <= 999 ? *first : 303;
  codes.second = *second >= 0 && *second <= 999 ? *second : 719;
  // Compared with the corrected codes: 303, 1000 and 719 in the file give a second code of 719,
  // which home then matches.
  codes.home = *home == codes.first || *home == codes.second ? *home : codes.first;
  codes.dial_prefix = Trim(*prefix);
  return codes;
}

bool IsComment(const std::string& line) { return !line.empty() && line[0] == ';'; }

}  // namespace

void ReadAreaCodes(const Settings& settings, Geography& g) {
  const AreaCodes codes =
      ReadAreaCodeFile(FindFile(settings, settings.reserved_names[kAreaCodeFile]))
          .value_or(AreaCodes{});
  g.first_area_code = ThreeDigits(codes.first);
  g.second_area_code = ThreeDigits(codes.second);
  g.dial_area_prefix = codes.dial_prefix;
  g.home_area_choice = codes.home == codes.first ? 6 : 2;
}

void BuildAreaChoiceTexts(Geography& g) {
  const std::string& first = g.first_area_code;
  g.area_choice_texts = {first,
                         g.second_area_code,
                         "Long Distance",
                         "800",
                         first + " With Prefixes Not In " + first + ".1",
                         first + " With Prefixes In " + first + ".1"};
  ChooseHomeArea(g, g.home_area_choice);
}

void ChooseHomeArea(Geography& g, int choice) {
  g.home_area_choice = choice;
  g.home_area = g.area_choice_texts[static_cast<std::size_t>(std::clamp(choice, 1, 6) - 1)];
}

void ReadLocalPrefixes(const Settings& settings, Geography& g) {
  std::istringstream in = OpenSmallFile(FindFile(settings, g.first_area_code + ".1"));
  std::string line;
  while (ReadTextLine(in, line)) {
    if (IsComment(line)) continue;
    const double value = Val(Trim(line));
    // Written so that a NaN fails too; 999.7 passes here but rounds to 1000, which the second test
    // refuses.
    if (!(value > -1.0 && value < 1000.0)) continue;
    const long prefix = RoundEven(value);
    if (prefix >= 0 && prefix <= 999) g.local_prefix[static_cast<std::size_t>(prefix)] = true;
  }
}

}  // namespace quelt
