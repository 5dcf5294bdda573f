#pragma once
// The user's filter: flags to avoid and to require, computer types and call classes to avoid,
// the minimum baud rate, one BBS software, and whether inactive boards are skipped.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quelt {

struct Settings;

constexpr std::size_t kFlagCells = 61;         // one for each flag row of the code tables
constexpr std::size_t kComputerTypeCells = 9;  // one for each computer type row
constexpr std::size_t kClassCells = 6;         // A, B, L, 8, P, Q
constexpr std::int16_t kBaudStepCount = 8;     // Settings::baud_steps

// The cells count from 0, the rows of the code tables from 1: row n has cell n - 1.
constexpr std::size_t CellOfRow(int row) { return static_cast<std::size_t>(row - 1); }

struct FilterSettings {
  std::array<std::int16_t, kFlagCells> avoid_flags{};  // only 1 means set
  std::array<std::int16_t, kFlagCells> must_flags{};
  std::array<std::int16_t, kComputerTypeCells> avoid_computer_types{};
  std::array<std::int16_t, kClassCells> avoid_classes{};
  std::int16_t min_baud_index = 0;  // 0..7 into baud_steps; quelt.flt counts it from 1
  int min_baud = 300;
  std::int16_t software_choice = 0;  // 0 any, 1..73 software_table row
  std::int16_t skip_inactive = -1;   // -1 on, 0 off (any non-zero is on)
};

// min_baud = baud_steps[min_baud_index], raised to 300.
void SetMinBaudFromIndex(FilterSettings& f, const Settings& s);

}  // namespace quelt
