#pragma once
// Today's directories of boards as people download them (SyncTERM lists, Qodem phonebooks,
// CSV files with a header row): the boards quelt can call that each one lists.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/text_pool.h"
#include "dial/dialing_map.h"

namespace quelt {

enum class TodayFormat { SyncTerm, Qodem, Csv };

// One board of today's directory that quelt can call (telnet, SSH or a plain connection). Its
// texts lie one after another in the pool of the directory it came from, so that a directory
// of 100,000 boards costs 24 bytes a board beside them.
class TodayBoard {
 public:
  struct Texts {
    std::string_view name;  // as the file gives it
    std::string_view host;
    std::string_view sysop;     // where the file names one
    std::string_view location;  // where the file gives one (a CSV column)
  };
  TodayBoard() = default;
  // The texts copied into pool (HeldLength of each).
  TodayBoard(TextPool& pool, const Texts& texts, std::uint16_t on_port, Carrier by)
      : port(on_port),
        carrier(by),
        texts_(pool, {texts.name, texts.host, texts.sysop, texts.location}) {}

  std::string_view Name() const { return texts_[0]; }
  std::string_view Host() const { return texts_[1]; }
  std::string_view Sysop() const { return texts_[2]; }
  std::string_view Location() const { return texts_[3]; }
  DialTarget Target() const { return {std::string(Host()), port, carrier, {}}; }

  std::uint16_t port = 23;
  Carrier carrier = Carrier::Telnet;
  std::uint32_t file = 0;  // which directory of the run it came from

 private:
  JoinedTexts<4> texts_;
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
// A directory is read a piece of this size at a time; a longer entry makes the piece larger.
inline constexpr std::size_t kDirectoryPiece = std::size_t{128} * 1024;
// The boards of a text read as the format it is in (as a file is read, a piece at a time);
// a text with none is refused.
TodayRead ParseTodayDirectory(std::string_view text, std::string_view file_name,
                              std::size_t piece = kDirectoryPiece);
// The same for a file, read a piece at a time (up to a cap), never from a device or a pipe.
TodayRead ReadTodayDirectory(const std::filesystem::path& path, std::string_view file_name);

// Every directory of a run and all their boards in one list, each board naming its file.
struct TodayBoards {
  std::vector<TodayDirectory> directories;  // their own boards moved out into boards
  std::vector<TodayBoard> boards;           // their texts still held by their directories
  void Add(TodayDirectory directory);
};

// The address as quelt.tel writes it: "host:port", and "ssh" or "raw" after it.
std::string MapAddressWords(const DialTarget& target);
// "host:port method", as the review names an address.
std::string AddressText(const TodayBoard& board);

}  // namespace quelt
