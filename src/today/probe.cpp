/*
 * Checks which boards of the dialing map answer and logs the results, with a screen or with lines
 * on a stream. Both ways read the map, reduce it to one board per number and hand these to a
 * BoardProbe, which runs one check per address and spreads its outcome over the boards sharing it.
 * Advance has to be called again and again: it moves the checks on and stamps the finished ones,
 * and log lines are built from stamped checks only. The log is added to in one go, once the checks
 * have finished or stopped.
 */
#include "today/probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <unordered_set>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "platform/key_codes.h"
#include "platform/posix/failure.h"
#include "platform/program_end.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr int kBarWidth = 60;
constexpr int kBarRow = 6;
// The five counts take rows 10 to 14, the latest results 16 to 20, the summary 22 and 23, the hint
// 24. A sixth count would still fit in row 15; a seventh would be drawn over by the latest
// results.
constexpr int kCountsRow = 10;
constexpr int kLatestRow = 16;  // the latest results, newest first
constexpr std::size_t kLatestShown = 5;
constexpr int kEndRow = 22;
constexpr Colour kBarPen = Colour::Dos(14, 0);
constexpr Colour kLabelPen = Colour::Dos(7, 0);
constexpr char kFullCell = static_cast<char>(219);
constexpr char kEmptyCell = static_cast<char>(176);

constexpr ReachResult kResultsShown[] = {ReachResult::Answered, ReachResult::Refused,
                                         ReachResult::NoAnswer, ReachResult::UnknownHost,
                                         ReachResult::Unreachable};

ReachMethod MethodOf(Carrier carrier) {
  switch (carrier) {
    case Carrier::Telnet:
      return ReachMethod::Telnet;
    case Carrier::Raw:
      return ReachMethod::Raw;
    case Carrier::Ssh:
      return ReachMethod::Ssh;
  }
  return ReachMethod::Telnet;
}

struct MapRead {
  DialingMap map;
  std::string failure;  // "" when the file was read
};

MapRead ReadMapToProbe(const Settings& settings) {
  const std::string& name = settings.reserved_names[kDialingMapFile];
  OrFailure<DialingMap> read = ReadDialingMapFile(FindFile(settings, name));
  if (!read) return {{}, name + ": " + read.failure().Words()};
  return {std::move(*read), {}};
}

void DrawCount(Console& con, int row, std::string_view label, std::size_t count) {
  Locate(con, row, 11);
  Color(con, kLabelPen);
  Print(con, label);
  Locate(con, row, 27);
  Color(con, kTextPen);
  Print(con, RightAligned(static_cast<long>(count), 6));
}

// "no answer    3035550142  bbs.example.org:23  Welcome to ..."
std::string LatestText(const ProbeLogLine& line) {
  std::string text = line.result;
  text.resize(13, ' ');
  text += line.number;
  // A ten-digit number ends at 13 + 10 = 23 and is padded to 26; with 13 digits or more the text
  // is already that long, and size + 1 still leaves a space before the address.
  text.resize(std::max(text.size() + 1, std::size_t{26}), ' ');
  text += line.address;
  if (!line.first_line.empty()) text += "  " + line.first_line;
  return Left(text, kScreenCols - 4);
}

void DrawLatest(Console& con, const BoardProbe& probe) {
  const std::vector<ProbeLogLine> latest = probe.Latest(kLatestShown);
  for (std::size_t i = 0; i < kLatestShown; ++i) {
    const int row = kLatestRow + static_cast<int>(i);
    Locate(con, row, 1);
    Color(con, kTextPen);
    // Cleared on each draw, as a shorter line would otherwise leave the tail of the one that stood
    // here before.
    ClearToEndOfLine(con);
    if (i >= latest.size()) continue;
    Locate(con, row, 3);
    Color(con, i == 0 ? kTextPen : kLabelPen);
    Print(con, LatestText(latest[i]));
  }
}

void DrawProgress(Console& con, const BoardProbe& probe) {
  const std::size_t total = probe.BoardCount();
  const std::size_t checked = probe.CheckedCount();
  // Rounds down, so 7 of 40 boards fill 7 * 60 / 40 = 10 cells and the bar is full only once no
  // board is left. An empty map counts as done and fills it.
  const auto filled = total == 0
                          ? kBarWidth
                          : static_cast<int>(checked * kBarWidth / std::max<std::size_t>(1, total));
  Locate(con, kBarRow, 11);
  Color(con, kBarPen);
  Print(con, std::string(static_cast<std::size_t>(filled), kFullCell) +
                 std::string(static_cast<std::size_t>(kBarWidth - filled), kEmptyCell));
  Locate(con, kBarRow + 2, 11);
  Color(con, kTextPen);
  Print(con, NumberText(static_cast<long>(checked)) + " of " +
                 NumberText(static_cast<long>(total)) + " boards checked");
  int row = kCountsRow;
  for (const ReachResult result : kResultsShown)
    DrawCount(con, row++, ResultWords(result), probe.CountOf(result));
  DrawLatest(con, probe);
}

void DrawProbeScreen(Console& con, const Settings& settings, const BoardProbe& probe) {
  HidePointer(con);
  Color(con, kTextPen);
  con.screen().Cls();
  PrintCentred(con, 2, kTextPen,
               "Which boards of " + settings.reserved_names[kDialingMapFile] + " still answer");
  PrintCentred(con, 4, kLabelPen,
               NumberText(settings.probe.concurrency) + " at a time, " +
                   NumberText(std::lround(settings.probe.timeout_seconds)) + " seconds each");
  DrawProgress(con, probe);
  PrintCentred(con, 24, kLabelPen, "Press Escape to stop; what was learned is kept.");
}

// False once Escape stopped the checks.
bool CheckUntilDone(Console& con, BoardProbe& probe) {
  std::size_t drawn = probe.CheckedCount();
  for (;;) {
    probe.Advance();
    if (probe.CheckedCount() != drawn) {
      drawn = probe.CheckedCount();
      DrawProgress(con, probe);
    }
    // Tested before the wait, so that the screen does not sit waiting for input once nothing is
    // left to learn.
    if (probe.Done()) return true;
    AwaitInput(con, probe.NextWake());
    while (const std::optional<Key> key = InKey(con))
      if (*key == Key::Of(key::kEscape)) return false;
  }
}

std::string SavedText(const Settings& settings, const std::vector<ProbeLogLine>& lines) {
  if (lines.empty()) return "Nothing was added to " + settings.reserved_names[kProbeLogFile] + ".";
  std::string failure;
  if (!AppendToProbeLog(settings, lines, failure)) return failure;
  return NumberText(static_cast<long>(lines.size())) +
         (lines.size() == 1 ? " result" : " results") + " added to " +
         settings.reserved_names[kProbeLogFile] + ".";
}

void ShowEnd(Console& con, std::string_view how, const std::string& saved) {
  PrintCentred(con, kEndRow, kTextPen, how);
  PrintCentred(con, kEndRow + 1, kTextPen, Left(saved, kScreenCols));
  // The Escape hint is longer than the text that replaces it, so the row is cleared first.
  Locate(con, 24, 1);
  Color(con, kTextPen);
  ClearToEndOfLine(con);
  PrintCentred(con, 24, kLabelPen, "Press any key.");
  // Keys typed during the checks would otherwise dismiss the summary unread.
  FlushKeys(con);
  WaitKeyOrClick(con);
}

}  // namespace

std::vector<ProbeBoard> BoardsToProbe(const DialingMap& map) {
  std::vector<ProbeBoard> boards;
  // The digits already taken; a later line with the same digits is passed over even when its
  // address differs.
  std::unordered_set<std::string> numbers;
  for (const DialingMapLine& line : map)
    if (numbers.insert(line.digits).second) boards.push_back({line.digits, line.target});
  return boards;
}

ReachLimits LimitsOf(const Settings& settings) {
  ReachLimits limits;
  limits.concurrency = settings.probe.concurrency;
  limits.timeout_seconds = settings.probe.timeout_seconds;
  if (const char* servers = std::getenv("QUELT_NAME_SERVERS"); servers && *servers)
    limits.name_servers = servers;
  return limits;
}

// Gives one target per address and, in check_of, the index of each board's target: boards at a:23,
// b:23 and a:23 give two targets and the indexes 0, 1, 0. The indexes are appended, so check_of
// must come in empty.
std::vector<ReachTarget> BoardProbe::Targets(const std::vector<ProbeBoard>& boards,
                                             std::vector<std::size_t>& check_of) {
  std::vector<ReachTarget> targets;
  std::map<std::string, std::size_t> by_address;
  for (const ProbeBoard& board : boards) {
    // targets.size() is the index the new target gets, as the push comes after; a known address
    // keeps its earlier index.
    const auto [at, added] = by_address.try_emplace(AddressText(board.target), targets.size());
    if (added)
      targets.push_back({board.target.host, board.target.port, MethodOf(board.target.carrier)});
    check_of.push_back(at->second);
  }
  return targets;
}

// Relies on the order in which the class declares its members: Targets reads boards_ and fills
// check_of_ while checks_ is being built, and finished_at_ takes its size from checks_. Declaring
// them in another order would break this.
BoardProbe::BoardProbe(std::vector<ProbeBoard> boards, const ReachLimits& limits)
    : boards_(std::move(boards)),
      checks_(Targets(boards_, check_of_), limits),
      finished_at_(checks_.Outcomes().size(), 0) {}

void BoardProbe::Advance() {
  checks_.Advance();
  const auto& outcomes = checks_.Outcomes();
  const std::time_t now = std::time(nullptr);
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    // A time other than 0 marks an outcome already handled, so a board enters finish_order_ once.
    if (!outcomes[i] || finished_at_[i] != 0) continue;
    finished_at_[i] = now;
    for (std::size_t b = 0; b < boards_.size(); ++b)
      if (check_of_[b] == i) finish_order_.push_back(b);
  }
}

// Counts boards, not checks: when three numbers share an address, its one outcome raises the count
// by 3.
std::size_t BoardProbe::CheckedCount() const {
  const auto& outcomes = checks_.Outcomes();
  return static_cast<std::size_t>(std::count_if(
      check_of_.begin(), check_of_.end(), [&](std::size_t c) { return outcomes[c].has_value(); }));
}

std::size_t BoardProbe::CountOf(ReachResult result) const {
  const auto& outcomes = checks_.Outcomes();
  return static_cast<std::size_t>(
      std::count_if(check_of_.begin(), check_of_.end(),
                    [&](std::size_t c) { return outcomes[c] && outcomes[c]->result == result; }));
}

// Needs a check that Advance has stamped: the outcome is dereferenced without a test, and a time
// of 0 would be written as a day in 1970.
ProbeLogLine BoardProbe::LineOf(std::size_t board) const {
  const std::size_t check = check_of_[board];
  const ReachOutcome& outcome = *checks_.Outcomes()[check];
  const DialTarget& target = boards_[board].target;
  return {UtcTimeText(finished_at_[check]),
          boards_[board].number,
          AddressText(target),
          std::string(MethodName(target.carrier)),
          std::string(ResultWords(outcome.result)),
          outcome.milliseconds,
          CleanFirstLine(outcome.first_bytes)};
}

std::vector<ProbeLogLine> BoardProbe::Results() const {
  std::vector<ProbeLogLine> lines;
  const auto& outcomes = checks_.Outcomes();
  // After Escape the boards still without a result are left out, so the log says nothing of them.
  for (std::size_t b = 0; b < boards_.size(); ++b)
    if (outcomes[check_of_[b]] && finished_at_[check_of_[b]] != 0) lines.push_back(LineOf(b));
  return lines;
}

std::vector<ProbeLogLine> BoardProbe::Latest(std::size_t count) const {
  std::vector<ProbeLogLine> lines;
  for (auto b = finish_order_.rbegin(); b != finish_order_.rend() && lines.size() < count; ++b)
    lines.push_back(LineOf(*b));
  return lines;
}

// The lines are printed before they are logged, so a log that cannot be written still leaves them
// on out; the status is then 1.
int RunProbeWithoutTerminal(const Settings& settings, std::ostream& out, std::ostream& err) {
  const MapRead read = ReadMapToProbe(settings);
  if (!read.failure.empty()) {
    err << "quelt: " << read.failure << "\n";
    return 1;
  }
  BoardProbe probe(BoardsToProbe(read.map), LimitsOf(settings));
  if (!probe.Failure().empty()) {
    err << "quelt: " << probe.Failure() << "\n";
    return 1;
  }
  // Done is tested right after an Advance, so the outcomes that end the loop have been stamped for
  // Results.
  for (probe.Advance(); !probe.Done(); probe.Advance()) probe.WaitForNews();
  const std::vector<ProbeLogLine> lines = probe.Results();
  for (const ProbeLogLine& line : lines) out << FormatLogLine(line) << "\n";
  out.flush();
  std::string failure;
  if (!lines.empty() && !AppendToProbeLog(settings, lines, failure)) {
    err << "quelt: " << failure << "\n";
    return 1;
  }
  return 0;
}

void RunProbeScreen(Console& con, const Settings& settings) {
  const MapRead read = ReadMapToProbe(settings);
  if (!read.failure.empty()) {
    con.run_failed = true;
    HidePointer(con);
    Color(con, kTextPen);
    con.screen().Cls();
    ShowEnd(con, "No board was checked.", read.failure);
    return;
  }
  BoardProbe probe(BoardsToProbe(read.map), LimitsOf(settings));
  DrawProbeScreen(con, settings, probe);
  bool finished = false;
  try {
    finished = probe.Failure().empty() && CheckUntilDone(con, probe);
  } catch (const ProgramExit&) {
    std::string ignored;  // the way out has no screen left to say it on
    // Logged before the exit goes on, so that a program ended in the middle of the checks keeps
    // what Escape would have kept.
    const std::vector<ProbeLogLine> lines = probe.Results();
    if (!lines.empty()) AppendToProbeLog(settings, lines, ignored);
    throw;
  }
  // Saved before ShowEnd waits for a key, so the results do not depend on that key coming.
  const std::string saved =
      probe.Failure().empty() ? SavedText(settings, probe.Results()) : probe.Failure();
  ShowEnd(con, finished ? "Every board was checked." : "The checks were stopped.", saved);
}

}  // namespace quelt
