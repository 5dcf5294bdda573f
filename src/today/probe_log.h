#pragma once
// quelt.log: what the checks of the mapped boards found, one tab-separated line per check:
//   2027-01-03T14:02:11Z  3035550142  bbs.example.org:23  telnet  answered  84  Welcome to ...
// (the time in UTC, the number of the board's map line, its address, the method, the result, the
// milliseconds the check took, and the first line the board sent). Each board keeps its last ten
// checks; the file is rewritten whole, never through a link.
#include <cstddef>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dial/dialing_map.h"
#include "platform/posix/reach_checks.h"

namespace quelt {

struct Settings;

inline constexpr std::size_t kChecksKeptPerBoard = 10;
inline constexpr std::size_t kLongestFirstLine = 80;

struct ProbeLogLine {
  std::string when;     // "2027-01-03T14:02:11Z"
  std::string number;   // the digits of the board's map line
  std::string address;  // host:port, an IPv6 address in brackets
  std::string method;   // "telnet", "ssh" or "raw"
  std::string result;   // ResultWords
  long milliseconds = 0;
  std::string first_line;
  bool operator==(const ProbeLogLine&) const = default;
};

std::string_view ResultWords(ReachResult result);  // "answered", "no answer", ...
std::string UtcTimeText(std::time_t when);         // "2027-01-03T14:02:11Z"
// The board's first line as the log keeps it: no control characters or escape sequences,
// blanks trimmed, at most kLongestFirstLine characters.
std::string CleanFirstLine(std::string_view bytes);

std::string FormatLogLine(const ProbeLogLine& line);
std::optional<ProbeLogLine> ParseLogLine(std::string_view text);

// The old log with the new lines after it, each board's older lines dropped beyond its last
// kChecksKeptPerBoard; lines that are no check are kept as they stand.
std::string MergedLog(std::string_view old_text, std::span<const ProbeLogLine> added);

// Adds the lines to quelt.log; false with the reason in failure, the old file then whole.
bool AppendToProbeLog(const Settings& settings, std::span<const ProbeLogLine> added,
                      std::string& failure);

// The last check of each board by its number and address (a map line changed since is not
// the board the log speaks of).
class LastChecks {
 public:
  void Add(ProbeLogLine line);  // a later line wins
  const ProbeLogLine* Find(std::string_view number, std::string_view address) const;
  bool empty() const { return by_board_.empty(); }

 private:
  std::unordered_map<std::string, ProbeLogLine> by_board_;
};

LastChecks ParseLastChecks(std::string_view log_text);
LastChecks ReadLastChecks(const Settings& settings);

}  // namespace quelt
