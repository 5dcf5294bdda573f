#pragma once
// Which boards of the dialing map still answer: every board of quelt.tel checked once (each
// host and port once in a run, however many numbers share it), the results added to quelt.log.
// With a terminal a screen shows the progress and Escape stops the checks, keeping what was
// learned; without one, a line per board goes to standard output.
#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "dial/dialing_map.h"
#include "platform/posix/reach_checks.h"
#include "today/probe_log.h"

namespace quelt {

struct Console;
struct Settings;

struct ProbeBoard {
  std::string number;  // the digits of its map line
  DialTarget target;
};

// The boards of the map in its order, a number once (its first line, as a dial finds it).
std::vector<ProbeBoard> BoardsToProbe(const DialingMap& map);

ReachLimits LimitsOf(const Settings& settings);

// The checks of a run, and how far they are.
class BoardProbe {
 public:
  BoardProbe(std::vector<ProbeBoard> boards, const ReachLimits& limits);

  void Advance();  // without waiting
  Wake NextWake() const { return checks_.NextWake(); }
  void WaitForNews() const { checks_.WaitForNews(); }
  bool Done() const { return checks_.Done(); }
  std::string Failure() const { return checks_.Failure(); }

  std::size_t BoardCount() const { return boards_.size(); }
  std::size_t CheckedCount() const;  // boards with their result
  std::size_t CountOf(ReachResult result) const;
  // The lines of the boards checked so far, in the map's order.
  std::vector<ProbeLogLine> Results() const;
  // The lines of the last count boards checked, the newest first.
  std::vector<ProbeLogLine> Latest(std::size_t count) const;

 private:
  ProbeLogLine LineOf(std::size_t board) const;  // of a board checked
  static std::vector<ReachTarget> Targets(const std::vector<ProbeBoard>& boards,
                                          std::vector<std::size_t>& check_of);

  std::vector<ProbeBoard> boards_;
  std::vector<std::size_t> check_of_;  // each board's check
  ReachChecks checks_;
  std::vector<std::time_t> finished_at_;   // each check's, 0 while it runs
  std::vector<std::size_t> finish_order_;  // the boards, as their results came
};

// The probe without a terminal: one log line per board on out, the reason of a failure on err.
// Answers the exit status: 0, or 1 when quelt.tel cannot be read.
int RunProbeWithoutTerminal(const Settings& settings, std::ostream& out, std::ostream& err);

// The probe on its screen, up to the key after its summary.
void RunProbeScreen(Console& con, const Settings& settings);

}  // namespace quelt
