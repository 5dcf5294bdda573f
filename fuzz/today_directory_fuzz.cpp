// Feeds arbitrary bytes as one of today's directories (the first byte picks the text read as
// it comes, or forced to be read as SyncTERM's list, Qodem's phonebook or a CSV file) through
// the readers and the matcher: every board read is one quelt.tel holds, its line read back is
// the same board, the text read in small pieces gives what it gives whole, and a name that
// matches itself is found.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/csv_directory.h"
#include "export/qodem_phonebook.h"
#include "export/syncterm_list.h"
#include "today/board_match.h"
#include "today/map_writer.h"
#include "today/today_directory.h"

namespace {

void CheckBoard(const quelt::TodayBoard& board) {
  if (board.Name().empty() || board.Host().empty() || board.port == 0) std::abort();
  const quelt::MapLineToAdd line{"303-555-0142", board.Target(), std::string(board.Name())};
  const std::optional<quelt::DialingMapLine> read =
      quelt::ParseDialingMapLine(quelt::MapLineText(line));
  if (!read || read->target != board.Target() || read->digits != "3035550142") std::abort();
}

// The same boards, texts and counts, or the same refusal.
void CheckSameRead(const quelt::TodayRead& whole, const quelt::TodayRead& pieces) {
  if (whole.index() != pieces.index()) std::abort();
  if (const auto* refusal = std::get_if<quelt::TodayRefusal>(&whole)) {
    if (refusal->reason != std::get<quelt::TodayRefusal>(pieces).reason) std::abort();
    return;
  }
  const auto& a = std::get<quelt::TodayDirectory>(whole);
  const auto& b = std::get<quelt::TodayDirectory>(pieces);
  if (a.boards.size() != b.boards.size() || a.left_out != b.left_out) std::abort();
  for (std::size_t i = 0; i < a.boards.size(); ++i) {
    const quelt::TodayBoard& x = a.boards[i];
    const quelt::TodayBoard& y = b.boards[i];
    if (x.Name() != y.Name() || x.Target() != y.Target() || x.Sysop() != y.Sysop() ||
        x.Location() != y.Location())
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Every value a reader hands on lies in the text or in the reader's own copy of a record.
  std::size_t values = 0;
  const quelt::DirectoryEntryVisit count = [&values](const quelt::DirectoryEntryRead& entry) {
    values += entry.values.size();
  };
  switch (data[0] % 4) {
    case 1:
      quelt::ReadSyncTermEntries(text, count);
      break;
    case 2:
      quelt::ReadQodemEntries(text, count);
      break;
    case 3:
      quelt::ReadCsvEntries(text, count);
      break;
    default:
      break;
  }
  if (values > text.size()) std::abort();  // a value line holds at least its separator
  const quelt::TodayRead read = quelt::ParseTodayDirectory(text, "fuzz.lst");
  CheckSameRead(read, quelt::ParseTodayDirectory(text, "fuzz.lst", 1 + data[0] / 4 % 64));
  const auto* directory = std::get_if<quelt::TodayDirectory>(&read);
  if (directory == nullptr) return 0;
  if (directory->boards.empty()) std::abort();
  for (const quelt::TodayBoard& board : directory->boards) CheckBoard(board);
  // A board of the list named as today's first board is paired with it, unless its name is
  // made only of the words the matcher does not count.
  const quelt::TodayIndex index(directory->boards);
  const quelt::TodayBoard& first = directory->boards.front();
  const std::string key = quelt::NormalizedName(first.Name(), true);
  std::vector<quelt::MapPair> pairs;
  quelt::TextPool texts;
  index.Match({"303-555-0142", first.Name(), "", "303", false}, key, texts, pairs);
  if (!key.empty() && pairs.empty()) std::abort();
  return 0;
}
