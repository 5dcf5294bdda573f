/*
 * Pairs the boards of an old list with those of today's directories and turns the accepted pairs
 * into lines of quelt.tel. Both ways in start with PrepareMapRun, which gives either a whole run
 * or the reasons there is none. RunMapRole then has the pairs reviewed on the screen and writes
 * the map, while PrintMapPairs only prints them. A pair finds its board by position in
 * run.today.boards, and the board its directory by position in run.today.directories, so neither
 * may be reordered once matching is done.
 */
#include "today/today_map.h"

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "today/list_match.h"
#include "today/map_review.h"

namespace quelt {
namespace {

std::filesystem::path MapPath(const Settings& settings) {
  return FindFile(settings, settings.reserved_names[kDialingMapFile]);
}

// A directory named on the command line is found as the user gave it, from the current
// directory.
std::filesystem::path DirectoryPath(const Settings& settings, const std::string& file) {
  const std::filesystem::path path(file);
  return path.is_absolute() ? path : settings.work_dir / path;
}

// Gives, for instance, "Some Board, boards.csv of 2027-01-03", and ends after the file name when
// the file's date is unknown.
std::string CommentOf(const MapRun& run, const MapPair& pair) {
  const TodayBoard& board = run.today.boards[pair.today];
  const TodayDirectory& file = run.today.directories[board.file];
  std::string comment = std::string(board.Name()) + ", " + file.file_name;
  if (!file.date.empty()) comment += " of " + file.date;
  return comment;
}

// Counts the lines PlanMapLines would add to the existing map, not the accepted pairs. It is
// worked out afresh from run at each call, so it follows the marks as they change.
std::size_t PlannedLineCount(const MapRun& run, const DialingMap& existing) {
  const std::vector<MapLineToAdd> lines = AcceptedLines(run);
  return PlanMapLines(existing, lines).added.size();
}

// What each directory gave, first on the screens that end a run that read them all.
std::vector<std::string> ReadLines(const MapRun& run) {
  std::vector<std::string> lines;
  for (const TodayDirectory& file : run.today.directories) {
    // The count comes from board_count because Add has emptied the directory's own boards by now.
    std::string line = file.file_name + ": " + std::to_string(file.board_count) +
                       (file.board_count == 1 ? " board" : " boards");
    if (file.left_out > 0)
      line += ", " + std::to_string(file.left_out) + (file.left_out == 1 ? " entry" : " entries") +
              " left out (no method or address quelt calls by)";
    lines.push_back(line + ".");
  }
  lines.push_back(std::to_string(run.boards_read) + " boards of the list read, " +
                  std::to_string(run.pairs.size()) + " pairs found.");
  lines.emplace_back();
  return lines;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Callers rely on this not returning: RunMapRole goes straight on to take the MapRun out of the
// variant, which would throw after a failure.
[[noreturn]] void EndWithLines(Console& con, const std::vector<std::string>& lines) {
  {
    // The inner block ends before the wait, so that the pointer is back when a click may end the
    // program.
    const HiddenPointer hidden(con, PointerAfter::Shown);
    Color(con, kTextPen);
    con.screen().Cls();
    for (const std::string& line : lines) PrintLine(con, line);
    PrintLine(con, "");
    PrintLine(con, "Press any key to end.");
  }
  WaitKeyOrClick(con);
  CreditsAndExit(con);
}

std::vector<std::string> OutcomeLines(const MapWriteOutcome& outcome) {
  if (!outcome.written)
    return {"quelt.tel " + outcome.failure + ".",
            "The old quelt.tel is as it was; no line was added."};
  std::vector<std::string> lines = {std::to_string(outcome.added) +
                                    (outcome.added == 1 ? " line" : " lines") +
                                    " added to quelt.tel."};
  for (const std::string& number : outcome.left)
    lines.push_back(number + " has a line in quelt.tel already: left as it is.");
  return lines;
}

void ShowWorking(Console& con, const Settings& settings) {
  const HiddenPointer hidden(con);
  Color(con, kTextPen);
  con.screen().Cls();
  PrintLine(con, "Matching " + settings.list_file_name + " to today's boards...");
}

}  // namespace

// A refused directory does not stop the reading of the others, so the user sees all the reasons at
// once. With three files and two refused, the failure holds two lines and the list is not matched
// at all.
std::variant<MapRun, MapRunFailure> PrepareMapRun(const Settings& settings, const Geography& geo,
                                                  const std::vector<std::string>& files,
                                                  const std::function<void()>& between_lines) {
  MapRun run;
  MapRunFailure failure;
  for (const std::string& file : files) {
    TodayRead read = ReadTodayDirectory(DirectoryPath(settings, file), file);
    if (const auto* refusal = std::get_if<TodayRefusal>(&read))
      failure.lines.push_back(file + " " + refusal->reason + ".");
    else
      run.today.Add(std::move(std::get<TodayDirectory>(read)));
  }
  if (files.empty()) failure.lines.push_back("--map names no directory of today's boards.");
  if (!failure.lines.empty()) return failure;
  // The index is built after the last Add, which can move run.today.boards to new storage as it
  // grows.
  const TodayIndex index(run.today.boards);
  ListMatchRead match =
      MatchList(FindFile(settings, settings.list_file_name), settings, geo, index, between_lines);
  if (const auto* refusal = std::get_if<ListRefusal>(&match))
    return MapRunFailure{{settings.list_file_name + " " + refusal->reason + "."}};
  ListMatch& matched = std::get<ListMatch>(match);
  run.pairs = std::move(matched.pairs);
  // The texts move into the run along with the pairs; left in match, they would be destroyed on
  // return.
  run.list_texts = std::move(matched.texts);
  run.boards_read = matched.boards_read;
  return run;
}

// Keeps the order of run.pairs. The number is copied into a string of its own.
std::vector<MapLineToAdd> AcceptedLines(const MapRun& run) {
  std::vector<MapLineToAdd> lines;
  for (const MapPair& pair : run.pairs)
    if (pair.accepted)
      lines.push_back({std::string(pair.OldBoard().number), run.today.boards[pair.today].Target(),
                       CommentOf(run, pair)});
  return lines;
}

void RunMapRole(Console& con, const Settings& settings, const Geography& geo,
                const std::vector<std::string>& files) {
  ShowWorking(con, settings);
  std::variant<MapRun, MapRunFailure> prepared =
      PrepareMapRun(settings, geo, files, [&con] { ServeEvents(con); });
  if (auto* failure = std::get_if<MapRunFailure>(&prepared)) {
    // Set before EndWithLines, since nothing after that call runs. A run that merely finds no
    // pairs leaves the mark alone.
    con.run_failed = true;
    failure->lines.push_back("Nothing was written.");
    EndWithLines(con, failure->lines);
  }
  MapRun& run = std::get<MapRun>(prepared);
  if (run.pairs.empty())
    EndWithLines(con, Joined(ReadLines(run), {"No board of " + settings.list_file_name +
                                              " matched today's boards. Nothing was written."}));
  // Serves only the count shown during the review. AddMapLines is given the path, not this map, so
  // the closing screen reports its outcome and not the planned count.
  const DialingMap existing = ReadDialingMap(MapPath(settings));
  // The count ignores its argument and reads run, so the review must work on run.pairs itself;
  // marks set on a copy would not be counted.
  const ReviewContext context{
      run.today, settings.list_file_name,
      [&run, &existing](const std::vector<MapPair>&) { return PlannedLineCount(run, existing); }};
  if (RunMapReview(con, run.pairs, context) == ReviewEnd::Leave)
    EndWithLines(con, Joined(ReadLines(run), {"Nothing was written to quelt.tel."}));
  const std::vector<MapLineToAdd> lines = AcceptedLines(run);
  const MapWriteOutcome outcome = AddMapLines(MapPath(settings), lines);
  if (!outcome.written) con.run_failed = true;
  EndWithLines(con, Joined(ReadLines(run), OutcomeLines(outcome)));
}

// Pairs go to out and messages to err, so the output can be piped on. Gives 1 when the run fails
// or out cannot be written, otherwise 0, even with no pairs.
int PrintMapPairs(const Settings& settings, const Geography& geo,
                  const std::vector<std::string>& files, std::FILE* out, std::FILE* err) {
  const std::variant<MapRun, MapRunFailure> prepared = PrepareMapRun(settings, geo, files, {});
  if (const auto* failure = std::get_if<MapRunFailure>(&prepared)) {
    for (const std::string& line : failure->lines) std::fprintf(err, "quelt: %s\n", line.c_str());
    std::fputs("quelt: nothing was written\n", err);
    return 1;
  }
  const MapRun& run = std::get<MapRun>(prepared);
  for (const MapPair& pair : run.pairs)
    std::fprintf(out, "%s\n", PairLine(pair, run.today).c_str());
  // Flushed before the error check, as a full disk may show only when the buffered lines are
  // written out.
  return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

}  // namespace quelt
