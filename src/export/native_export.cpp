/*
 * Turns tagged boards into one merged directory file and a screen telling how that went.
 * ExportNative ties the list, the dialing map and the tag test into a walk that visits the boards,
 * and WriteNativeDirectory runs that walk twice: once to plan and count, once to write. The counts
 * and the failure text travel back in a NativeOutcome, from which the screen's lines are chosen.
 * Reading, refusal and planning all come before the file is replaced, so an early return leaves it
 * untouched.
 */
#include "export/native_export.h"

#include <optional>
#include <system_error>
#include <vector>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/house_style.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "dial/dialing_map.h"
#include "export/directory_format.h"
#include "platform/posix/error_words.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

// A directory file beyond this is not one a terminal program wrote; it is left alone.
constexpr std::size_t kLargestDirectory = 16 << 20;

// The file's text, empty for a file that is not there; never through a link, and never a
// device or pipe that could block the read.
OrFailure<std::string> ReadExisting(const fs::path& path) {
  // The one byte past the limit lets a file of exactly 16 MiB pass, while a longer one shows by
  // its size.
  OrFailure<std::string> read = ReadFileText(path, kLargestDirectory + 1, Links::Refuse);
  // Only a missing file counts as empty; another error stays a failure, or an unreadable directory
  // would be taken for a new one.
  if (!read && read.failure().error == ENOENT) return std::string();
  if (read && read->size() > kLargestDirectory)
    return Failure{path.filename().string(), 0, "it is larger than 16 MiB"};
  return read;
}

// The sentences built here put no blank before a number: they rely on NumberWithSign to lead with
// one.
std::string Boards(int n) { return NumberWithSign(n) + (n == 1 ? " board" : " boards"); }

std::vector<std::string> OutcomeLines(const DirectoryFormat& f, std::string_view file,
                                      const NativeOutcome& outcome) {
  // The failure text is worded to follow the file name, as in "quelt.csv could not be read: ...".
  if (!outcome.written)
    return {std::string(file) + " " + outcome.failure + ".",
            "The old " + std::string(file) + " is as it was; no board was exported."};
  const MergeCounts& n = outcome.counts;
  std::string written = Boards(n.boards) + " written to " + std::string(file);
  // With 5 boards, 3 of them on the network, the line ends in 3 over the network, 2 by modem.
  if (f.tells_network)
    written += ":" + NumberWithSign(n.network) + " over the network," +
               NumberWithSign(n.boards - n.network) + " by modem";
  return {written + ".",
          NumberWithSign(n.replaced) + " replaced," + NumberWithSign(n.added) + " added;" +
              NumberWithSign(n.kept) +
              (n.kept == 1 ? " other entry kept as it was." : " other entries kept as they were.")};
}

// SyncTERM cuts an address at 64 bytes, so a board with a longer one would dial another host.
std::string LeftOutLine(const MergeCounts& n) {
  const std::string first = Trim(n.first_left_out);
  if (n.left_out == 1)
    return "Left out: " + first + ", whose host is over the 64 bytes SyncTERM reads.";
  // The first board is named, so 3 left out reads as that one and 2 more; the caller asks only
  // when the count is above zero.
  return "Left out: " + first + " and" + NumberWithSign(n.left_out - 1) +
         " more, whose hosts are over the 64 bytes SyncTERM reads.";
}

void DrawOutcome(Console& con, const Settings& settings, const HouseStyle& style,
                 const std::vector<std::string>& lines) {
  // Lives only while the screen is drawn, so the pointer is back before ShowOutcome waits for a
  // click.
  const HiddenPointer hidden(con, PointerAfter::Shown);
  Color(con, kTextPen);
  con.screen().Cls();
  for (const std::string& line : lines) PrintLine(con, line);
  PrintLine(con, "");
  PrintLine(con, "Hit Enter to Return" + QuipText(settings, style));
}

void ShowOutcome(Console& con, const Settings& settings, const HouseStyle& style,
                 const std::vector<std::string>& lines) {
  DrawOutcome(con, settings, style, lines);
  if (WaitKeyOrClick(con)) CreditsAndExit(con);
}

}  // namespace

std::string_view NativeFileName(NativeFormat format) { return FormatOf(format).file_name; }

NativeOutcome WriteNativeDirectory(const fs::path& path, NativeFormat format,
                                   const BoardWalk& walk) {
  const DirectoryFormat& f = FormatOf(format);
  OrFailure<std::string> existing = ReadExisting(path);
  NativeOutcome outcome;
  if (!existing) {
    outcome.failure = "could not be read: " + existing.failure().Words();
    return outcome;
  }
  if (const std::optional<Failure> refusal = f.refusal(*existing)) {
    outcome.failure = refusal->Words();
    return outcome;
  }
  // A missing file and one of zero bytes both start from the format's head.
  std::string text = existing->empty() ? f.head("\r\n") : std::move(*existing);
  DirectoryMerge merge(f, std::move(text));
  outcome.list_read = merge.Plan(walk);
  outcome.counts = merge.Counts();
  // No failure text is set here: the caller tells the two cases apart by list_read and the counts.
  if (!outcome.list_read || outcome.counts.boards == 0) return outcome;
  std::error_code error;
  const auto write = [&](const TextSink& sink) { return merge.Write(walk, sink); };
  if (!ReplaceFileSafely(path, write, error)) {
    // With no system error, it was the second walk that did not match the plan.
    outcome.failure = error ? "could not be written: " + ErrorWords(error.value())
                            : "was not written: the list changed while it was read";
    return outcome;
  }
  outcome.written = true;
  return outcome;
}

void ExportNative(Console& con, const Settings& settings, const CodeTables& tables,
                  const HouseStyle& style, const Geography& geo, const TaggedNumber& is_tagged,
                  NativeFormat format) {
  const DirectoryFormat& f = FormatOf(format);
  const fs::path path = FindFile(settings, f.file_name);
  const std::string file = path.filename().string();
  const std::string& list = settings.list_file_name;
  const DialingMap map = LoadDialingMap(settings);
  const AddressLookUp look_up = [&map](std::string_view dialed) { return LookUp(map, dialed); };
  // Captures by reference, so map and look_up must outlive it; each call visits the boards afresh,
  // as planning and writing both need.
  const BoardWalk walk = [&](const BoardVisit& visit) {
    return VisitTaggedBoards(settings, tables, geo, is_tagged, look_up, visit);
  };
  const NativeOutcome outcome = WriteNativeDirectory(path, format, walk);
  const MergeCounts& n = outcome.counts;
  if (!outcome.list_read)
    return ShowOutcome(con, settings, style,
                       {list + " could not be read; " + file + " is as it was."});
  // Without the left_out test, a list whose tagged boards were all left out would be reported as
  // having none.
  if (outcome.failure.empty() && n.boards == 0 && n.left_out == 0)
    return ShowOutcome(con, settings, style,
                       {"No tagged board was found in " + list + "; " + file + " is as it was."});
  std::vector<std::string> lines;
  if (outcome.failure.empty() && n.boards == 0)
    lines = {"No board was written to " + file + "; it is as it was."};
  else
    lines = OutcomeLines(f, file, outcome);
  // After a failed write the line is dropped, since no board was exported at all; with nothing to
  // write it explains why.
  if (n.left_out > 0 && (outcome.written || n.boards == 0)) lines.push_back(LeftOutLine(n));
  ShowOutcome(con, settings, style, lines);
}

}  // namespace quelt
