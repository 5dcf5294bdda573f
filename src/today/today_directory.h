#pragma once
// Today's directories of boards as people download them (SyncTERM lists, Qodem phonebooks,
// CSV files with a header row): the boards quelt can call that each one lists.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dial/dialing_map.h"
#include "today/text_pool.h"

namespace quelt {

enum class TodayFormat { SyncTerm, Qodem, Csv };

// One board of today's directory that quelt can call (telnet, SSH or a plain connection); its
// texts are held by the directory it came from.
struct TodayBoard {
  std::string_view name;  // as the file gives it
  std::string_view host;
  std::uint16_t port = 23;
  Carrier carrier = Carrier::Telnet;
  std::string_view sysop;     // where the file names one
  std::string_view location;  // where the file gives one (a CSV column)
  std::uint32_t file = 0;     // which directory of the run it came from
  DialTarget Target() const { return {std::string(host), port, carrier, {}}; }
};

struct TodayDirectory {
  std::string file_name;  // as given on the command line
  std::string date;       // the file's date, YYYY-MM-DD; empty when unknown
  TodayFormat format = TodayFormat::SyncTerm;
  std::vector<TodayBoard> boards;
  std::size_t left_out = 0;     // entries with an address quelt cannot call or write down
  std::size_t board_count = 0;  // the boards it gave, once TodayBoards holds them
  TextPool texts;               // what the boards' texts view
};

// Why a file gives no boards, in words that follow its name ("is encrypted, ...").
struct TodayRefusal {
  std::string reason;
};

using TodayRead = std::variant<TodayDirectory, TodayRefusal>;

// The format a text is in, by its first line that is neither blank nor a comment.
TodayFormat FormatOfText(std::string_view text);
// The boards of a text read as the format it is in; a text with none is refused.
TodayRead ParseTodayDirectory(std::string_view text, std::string_view file_name);
// The same for a file, read whole (up to a cap), never from a device or a pipe.
TodayRead ReadTodayDirectory(const std::filesystem::path& path, std::string_view file_name);

// Every directory of a run and all their boards in one list, each board naming its file.
struct TodayBoards {
  std::vector<TodayDirectory> directories;  // their own boards moved out into boards
  std::vector<TodayBoard> boards;           // their texts still held by their directories
  void Add(TodayDirectory directory);
};

// "telnet", "ssh" or "raw", as the review and the piped lines name a method.
std::string_view MethodName(Carrier carrier);
// The address as quelt.tel writes it: "host:port", and "ssh" or "raw" after it.
std::string MapAddressWords(const DialTarget& target);
// "host:port method", as the review names an address.
std::string AddressText(const TodayBoard& board);

}  // namespace quelt
