/*
 * Joins a board's line in the dialing map with its last logged check into one row of text.
 * LoadMappedBoards does the file reading; TodayRowText then works from memory, finding the line by
 * phone and the check by that line's digits and address.
 */
#include "today/mapped_boards.h"

#include "core/text_helpers.h"

namespace quelt {
namespace {

// "2027-01-03T14:02:11Z" as the row shows it: the day, and the day with the time.
struct ShownTime {
  std::string day;
  std::string day_and_time;
};

ShownTime ShownTimeOf(std::string_view when) {
  ShownTime shown{std::string(when.substr(0, 10)), {}};
  shown.day_and_time = when.size() >= 16 && when[10] == 'T'
                           ? shown.day + " " + std::string(when.substr(11, 5)) + " UTC"
                           : shown.day;
  return shown;
}

}  // namespace

MappedBoards LoadMappedBoards(const Settings& settings) {
  return {LoadDialingMap(settings), ReadLastChecks(settings)};
}

std::optional<std::string> TodayRowText(const MappedBoards& mapped, std::string_view phone,
                                        int width) {
  const DialingMapLine* line = FindLine(mapped.map, phone);
  if (!line) return std::nullopt;
  const std::string address = AddressText(line->target);
  std::string text = std::string(MethodName(line->target.carrier)) + " " + address;
  // The address is part of the look-up, so a check made at another address than the line's present
  // one is not shown.
  const ProbeLogLine* check = mapped.checks.Find(line->digits, address);
  if (!check) return Left(text, width);
  const ShownTime shown = ShownTimeOf(check->when);
  const std::string head = text + ", " + check->result + " ";
  // The header's example takes 56 columns with the time and 46 without, so a width of 50 shows the
  // day alone.
  const std::string full = head + shown.day_and_time;
  if (static_cast<int>(full.size()) <= width) return full;
  return Left(head + shown.day, width);
}

}  // namespace quelt
