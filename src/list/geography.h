#pragma once
// The user's telephone geography: area codes, dialing prefix, local exchange prefixes and
// the home-area choice.
#include <array>
#include <string>

namespace quelt {

struct Geography {
  std::string first_area_code = "303";
  std::string second_area_code = "719";
  std::string dial_area_prefix = "303";
  std::array<bool, 1000> local_prefix{};
  std::array<std::string, 6> area_choice_texts{};  // choice n (1..6, as quelt.flt has it) at n - 1
  int home_area_choice = 6;
  std::string home_area;
};

struct Settings;

void ReadAreaCodes(const Settings& settings, Geography& g);  // acodes.dat
void BuildAreaChoiceTexts(Geography& g);                     // and home_area from home_area_choice
// The home-area choice and its text, kept together.
void ChooseHomeArea(Geography& g, int choice);
void ReadLocalPrefixes(const Settings& settings, Geography& g);  // <first area code>.1

}  // namespace quelt
