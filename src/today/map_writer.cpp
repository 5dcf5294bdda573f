#include "today/map_writer.h"

#include <cerrno>
#include <system_error>
#include <unordered_set>

#include "core/dos_files.h"
#include "export/directory_board.h"
#include "export/directory_file.h"
#include "platform/posix/error_words.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"
#include "today/today_directory.h"

namespace quelt {
namespace {

// quelt.tel is read whole by the dialer up to 4 MiB; a larger file is not one to add to.
constexpr std::size_t kLargestMap = std::size_t{4} << 20;

// The numbers that have a line, as the dialer's look-up finds them (dial/dialing_map's
// LookUp): a number has a line when a line's digits are its own, or one ends with the other
// and the shorter has at least 7 digits. Kept by their endings, so that a run that adds
// thousands of lines looks each up at once.
class NumbersWithLines {
 public:
  void Add(const std::string& digits) {
    whole_.insert(digits);
    for (std::size_t length = kShortestSuffixMatch; length <= digits.size(); ++length)
      endings_.insert(digits.substr(digits.size() - length));
  }
  bool Has(const std::string& digits) const {
    if (whole_.contains(digits)) return true;
    if (digits.size() >= kShortestSuffixMatch && endings_.contains(digits)) return true;
    for (std::size_t length = kShortestSuffixMatch; length < digits.size(); ++length)
      if (whole_.contains(digits.substr(digits.size() - length))) return true;
    return false;
  }

 private:
  static constexpr std::size_t kShortestSuffixMatch = 7;
  std::unordered_set<std::string> whole_;
  std::unordered_set<std::string> endings_;  // every ending of 7 digits or more
};

}  // namespace

std::string MapLineText(const MapLineToAdd& line) {
  return line.number + " " + MapAddressWords(line.target) + " ; " + OneLine(line.comment);
}

MapLinesPlanned PlanMapLines(const DialingMap& existing, std::span<const MapLineToAdd> lines) {
  MapLinesPlanned plan;
  NumbersWithLines numbers;
  for (const DialingMapLine& line : existing) numbers.Add(line.digits);
  for (const MapLineToAdd& line : lines) {
    const std::string digits = DigitsOf(line.number);
    if (digits.empty() || numbers.Has(digits)) {
      plan.left.push_back(&line);
      continue;
    }
    numbers.Add(digits);
    plan.added.push_back(&line);
  }
  return plan;
}

MapWriteOutcome AddMapLines(const std::filesystem::path& path,
                            std::span<const MapLineToAdd> lines) {
  MapWriteOutcome outcome;
  OrFailure<std::string> read = ReadFileText(path, kLargestMap + 1, Links::Refuse);
  if (!read && read.failure().error != ENOENT) {
    outcome.failure = "cannot be read: " + read.failure().Words();
    return outcome;
  }
  if (read && read->size() > kLargestMap) {
    outcome.failure = "is larger than the 4 MiB quelt reads of it";
    return outcome;
  }
  std::string text = read ? std::move(*read) : std::string();
  const MapLinesPlanned plan = PlanMapLines(ParseDialingMap(text), lines);
  for (const MapLineToAdd* line : plan.left) outcome.left.push_back(line->number);
  if (plan.added.empty()) {
    outcome.written = true;
    return outcome;
  }
  const std::string line_end(LineEndOf(text));
  if (!text.empty() && text.back() != '\n') text += line_end;
  for (const MapLineToAdd* line : plan.added) text += MapLineText(*line) + line_end;
  std::error_code error;
  if (!ReplaceFileSafely(path, text, error)) {
    outcome.failure = "could not be written: " + ErrorWords(error.value());
    return outcome;
  }
  outcome.written = true;
  outcome.added = plan.added.size();
  return outcome;
}

}  // namespace quelt
