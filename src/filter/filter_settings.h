#pragma once
// The user's filter: flags to avoid and to require, computer types and call classes to avoid,
// the minimum baud rate, one BBS software, and whether inactive boards are skipped.
#include <array>
#include <cstdint>

namespace quelt {

struct Settings;

struct FilterSettings {
  std::array<std::int16_t, 62> avoid_flags{};           // 1..61, only 1 means set
  std::array<std::int16_t, 62> must_flags{};            // 1..61
  std::array<std::int16_t, 10> avoid_computer_types{};  // 1..9
  std::array<std::int16_t, 7> avoid_classes{};          // 1..6: A, B, L, 8, P, Q
  std::int16_t min_baud_index = 1;                      // 1..8: baud_steps counted from 1
  int min_baud = 300;
  std::int16_t software_choice = 0;  // 0 any, 1..73 software_table row
  std::int16_t skip_inactive = -1;   // -1 on, 0 off (any non-zero is on)
};

// min_baud = baud_steps[min_baud_index - 1], raised to 300.
void SetMinBaudFromIndex(FilterSettings& f, const Settings& s);

}  // namespace quelt
