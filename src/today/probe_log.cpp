/*
 * Writes and reads the probe log, a text of one tab-separated line per check, oldest first.
 * AppendToProbeLog reads the old text, has MergedLog add the new lines and thin out the old ones,
 * and replaces the file. ReadLastChecks parses the same lines into a LastChecks, which keeps the
 * newest check for a number and address. Both ways rest on ParseLogLine, so it and FormatLogLine
 * must agree on the fields and their order.
 */
#include "today/probe_log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sstream>
#include <vector>

#include "core/dos_files.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "platform/posix/error_words.h"
#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

constexpr std::size_t kLargestLog = std::size_t{64} << 20;
constexpr char kField = '\t';
constexpr std::size_t kFieldCount = 7;

struct ResultWord {
  ReachResult result;
  std::string_view words;
};
constexpr ResultWord kResultWords[] = {
    {ReachResult::Answered, "answered"},       {ReachResult::Refused, "refused"},
    {ReachResult::NoAnswer, "no answer"},      {ReachResult::UnknownHost, "unknown host"},
    {ReachResult::Unreachable, "unreachable"},
};

// Empty fields are kept, so six tabs give seven fields whatever stands between them. The views
// point into text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(kField, at);
    fields.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// An escape sequence: ESC and one character, or ESC [ up to its final byte.
std::size_t SkipEscape(std::string_view bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return bytes.size();
  if (bytes[at + 1] != '[') return at + 2;
  std::size_t i = at + 2;
  while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~')) ++i;
  // For ESC [ 2 J starting at 0, i stops on the J at 3 and 4 is returned. A sequence cut short
  // leaves i at the end already, where i + 1 would be one too far.
  return std::min(i + 1, bytes.size());
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The tab keeps the two parts distinct; without it 12 and 3 would give the same key as 1 and 23.
std::string KeyOf(std::string_view number, std::string_view address) {
  std::string key(number);
  key += kField;
  key += address;
  return key;
}

}  // namespace

std::string_view ResultWords(ReachResult result) {
  for (const ResultWord& w : kResultWords)
    if (w.result == result) return w.words;
  return "no answer";
}

// ShownTimeOf in mapped_boards.cpp cuts this text by position, so the day must stay 10 characters
// long with the T right after it.
std::string UtcTimeText(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text, n);
}

// The first line that holds anything once the sequences are out: a greeting often starts
// with a clear screen and blank lines.
std::string CleanFirstLine(std::string_view bytes) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      i = SkipEscape(bytes, i);
      continue;
    }
    ++i;
    if (c == '\n' || c == '\r') {
      // A line of nothing but blanks is thrown away and the search goes on, which also passes over
      // the empty line between \r and \n.
      if (!Trim(line).empty()) break;
      line.clear();
      continue;
    }
    // A tab left in the greeting would split the log line into more than seven fields, and
    // ParseLogLine would refuse it.
    if (c == '\t') line += ' ';
    if (!IsControl(c)) line += static_cast<char>(c);
  }
  return Left(Trim(line), static_cast<int>(kLongestFirstLine));
}

std::string FormatLogLine(const ProbeLogLine& line) {
  std::string text;
  for (const std::string_view field :
       {std::string_view(line.when), std::string_view(line.number), std::string_view(line.address),
        std::string_view(line.method), std::string_view(line.result)}) {
    text += field;
    text += kField;
  }
  text += std::to_string(line.milliseconds);
  text += kField;
  text += line.first_line;
  return text;
}

std::optional<ProbeLogLine> ParseLogLine(std::string_view text) {
  const std::vector<std::string_view> f = Fields(text);
  if (f.size() != kFieldCount || f[1].empty() || f[2].empty()) return std::nullopt;
  ProbeLogLine line{std::string(f[0]), std::string(f[1]), std::string(f[2]),
                    std::string(f[3]), std::string(f[4]), 0,
                    std::string(f[6])};
  const auto [end, error] =
      std::from_chars(f[5].data(), f[5].data() + f[5].size(), line.milliseconds);
  // The whole field must be a number: 120 passes, 12x and an empty field do not.
  if (error != std::errc() || end != f[5].data() + f[5].size()) return std::nullopt;
  return line;
}

std::string MergedLog(std::string_view old_text, std::span<const ProbeLogLine> added) {
  std::vector<std::string> lines;
  for (const std::string_view line : Lines(old_text)) lines.emplace_back(line);
  for (const ProbeLogLine& line : added) lines.push_back(FormatLogLine(line));
  // From the newest back, each board keeps its last lines.
  std::unordered_map<std::string, std::size_t> seen;
  std::vector<bool> kept(lines.size(), true);
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::optional<ProbeLogLine> check = ParseLogLine(lines[i]);
    if (check && ++seen[check->number] > kChecksKeptPerBoard) kept[i] = false;
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!kept[i]) continue;
    text += lines[i];
    text += '\n';
  }
  return text;
}

bool AppendToProbeLog(const Settings& settings, std::span<const ProbeLogLine> added,
                      std::string& failure) {
  const std::string& name = settings.reserved_names[kProbeLogFile];
  const std::filesystem::path path = FindFile(settings, name);
  const OrFailure<std::string> read = ReadFileText(path, kLargestLog, Links::Refuse);
  // A log that does not exist yet starts empty. On other failures the file is left alone, as a
  // rewrite from nothing would lose what it holds.
  if (!read && read.failure().error != ENOENT) {
    failure = name + ": " + read.failure().Words();
    return false;
  }
  const std::string old = read ? *read : std::string();
  // A text that fills the read limit may be only the start of the log, and a rewrite from it would
  // drop the rest.
  if (old.size() >= kLargestLog) {
    failure = name + " is too large to be rewritten";
    return false;
  }
  std::error_code error;
  if (ReplaceFileSafely(path, MergedLog(old, added), error)) return true;
  failure =
      name + " could not be written: " + (error ? ErrorWords(error.value()) : "it is read-only");
  return false;
}

void LastChecks::Add(ProbeLogLine line) {
  std::string key = KeyOf(line.number, line.address);
  // A later line replaces an earlier one with the same key, so adding in the log's order leaves
  // the newest.
  by_board_.insert_or_assign(std::move(key), std::move(line));
}

const ProbeLogLine* LastChecks::Find(std::string_view number, std::string_view address) const {
  const auto found = by_board_.find(KeyOf(number, address));
  return found == by_board_.end() ? nullptr : &found->second;
}

LastChecks ParseLastChecks(std::string_view log_text) {
  LastChecks checks;
  for (const std::string_view text : Lines(log_text))
    if (std::optional<ProbeLogLine> line = ParseLogLine(text)) checks.Add(std::move(*line));
  return checks;
}

LastChecks ReadLastChecks(const Settings& settings) {
  const OrFailure<std::string> log = ReadFileText(
      FindFile(settings, settings.reserved_names[kProbeLogFile]), kLargestLog, Links::Refuse);
  // A log that cannot be read counts as one without checks, so the rows show the address and no
  // result.
  return log ? ParseLastChecks(*log) : LastChecks{};
}

}  // namespace quelt
