/*
 * Keeps the filter and the home area choice as eight lines of numbers: four rows of cells, then
 * home area, baud step, software and skip-inactive. Values carry no names, so their order is the
 * format, and FilterFileText and LoadFilter have to follow the same one. Loading accepts a short
 * or damaged file and uses what it could read before the first failure.
 */
#include "filter/filter_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/dos_files.h"
#include "core/number_input.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "platform/posix/failure.h"

namespace quelt {
namespace {

// Reads the cells of an array in order; false at the first value that cannot be read.
template <std::size_t N>
bool ReadCells(NumberInput& input, std::array<std::int16_t, N>& cells) {
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = input.ReadInteger();
    if (!value) return false;
    // Stored one by one, so the cells read before a failure keep their new values.
    cells[i] = *value;
  }
  return true;
}

template <std::size_t N>
void ClearCells(std::array<std::int16_t, N>& cells) {
  cells.fill(0);
}

template <std::size_t N>
std::string CellsLine(const std::array<std::int16_t, N>& cells) {
  std::string line;
  for (const std::int16_t cell : cells) line += NumberWithSign(cell) + " ";
  return line;
}

std::string ValueLine(long value) { return NumberWithSign(value) + " "; }

// Each scalar is brought into range as soon as it is read; false when it could not be.
bool ReadScalars(FilterSettings& f, Geography& geo, const Settings& settings, NumberInput& input) {
  const auto home = input.ReadInteger();
  if (!home) return false;
  // A choice outside 2 to 6 becomes 6, not the nearest end: 1 and 9 both give 6.
  ChooseHomeArea(geo, *home < 2 || *home > 6 ? 6 : *home);
  // Clamped from 1 to kBaudStepCount, then lowered by one: 0 and 1 both give index 0, and a number
  // too high gives the last step.
  const auto baud = input.ReadInteger();
  if (!baud) return false;
  // The file counts the baud steps from 1.
  f.min_baud_index =
      static_cast<std::int16_t>(std::clamp<std::int16_t>(*baud, 1, kBaudStepCount) - 1);
  // Needs the new index, so it can't move above the assignment.
  SetMinBaudFromIndex(f, settings);
  const auto software = input.ReadInteger();
  if (!software) return false;
  // Out of range goes to the nearer end: -3 gives 0 (any software), 80 gives 73.
  f.software_choice = std::clamp<std::int16_t>(*software, 0, 73);
  const auto skip = input.ReadInteger();
  if (!skip) return false;
  f.skip_inactive = *skip;
  return true;
}

}  // namespace

void LoadFilter(FilterSettings& f, Geography& geo, const Settings& settings) {
  // Cleared before the file is opened, so without a file no cell is set, while the scalars and the
  // home area stay as they were.
  ClearCells(f.avoid_flags);
  ClearCells(f.must_flags);
  ClearCells(f.avoid_computer_types);
  ClearCells(f.avoid_classes);
  std::istringstream in = OpenSmallFile(FindFile(settings, settings.reserved_names[kFilterFile]));
  if (!in) return;
  NumberInput input(in);
  // Reading stops at the first value that fails; the rest keep what they had.
  if (!ReadCells(input, f.avoid_flags) || !ReadCells(input, f.must_flags)) return;
  if (!ReadCells(input, f.avoid_computer_types) || !ReadCells(input, f.avoid_classes)) return;
  ReadScalars(f, geo, settings, input);
}

std::optional<Failure> SaveFilter(const FilterSettings& f, const Geography& geo,
                                  const Settings& settings) {
  std::error_code error;
  const std::string& name = settings.reserved_names[kFilterFile];
  if (ReplaceFileSafely(FindFile(settings, name), FilterFileText(f, geo.home_area_choice), error))
    return std::nullopt;
  // A refusal that left no error code is reported as EIO, so the failure never carries 0.
  return Failure{name, error ? error.value() : EIO, {}};
}

// min_baud is not written, since loading derives it from the step; index 0 is written as 1.
std::string FilterFileText(const FilterSettings& f, int home_area_choice) {
  const std::string lines[] = {
      CellsLine(f.avoid_flags),     CellsLine(f.must_flags),     CellsLine(f.avoid_computer_types),
      CellsLine(f.avoid_classes),   ValueLine(home_area_choice), ValueLine(f.min_baud_index + 1),
      ValueLine(f.software_choice), ValueLine(f.skip_inactive),
  };
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace quelt
