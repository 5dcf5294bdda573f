#include "today/today_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "export/csv_directory.h"
#include "export/directory_board.h"
#include "export/directory_file.h"
#include "export/qodem_phonebook.h"
#include "export/syncterm_list.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

// The monthly directories are some hundred kilobytes; this leaves room for far larger ones.
constexpr std::size_t kLargestDirectory = std::size_t{256} << 20;

// How a format names the values of a board, the first named key that has a value winning;
// keys are matched without regard to case (a Qodem key by the field its loader gives it).
struct FormatKeys {
  std::vector<std::string_view> name;
  std::vector<std::string_view> address;
  std::vector<std::string_view> port;
  std::vector<std::string_view> method;
  std::vector<std::string_view> sysop;
  std::vector<std::string_view> location;
};

const FormatKeys& KeysOf(TodayFormat format) {
  static const FormatKeys kSyncTerm{{}, {"address"}, {"port"}, {"connectiontype"}, {}, {}};
  static const FormatKeys kQodem{{}, {"address"}, {"port"}, {"method"}, {}, {}};
  static const FormatKeys kCsv{
      {"name", "bbs name", "bbs", "board", "board name", "system name"},
      {"address", "host", "hostname", "host name", "telnet address", "url"},
      {"port"},
      {"protocol", "method", "connection type", "connectiontype"},
      {"sysop", "sysop name"},
      {"location", "city", "place", "city/state", "state"}};
  switch (format) {
    case TodayFormat::Qodem:
      return kQodem;
    case TodayFormat::Csv:
      return kCsv;
    case TodayFormat::SyncTerm:
      break;
  }
  return kSyncTerm;
}

std::string_view FirstValue(const DirectoryEntryRead& entry,
                            const std::vector<std::string_view>& keys) {
  for (const std::string_view key : keys)
    if (const std::string_view value = entry.ValueOf(key); !value.empty()) return value;
  return {};
}

// The header of a CSV file names one of the keys.
bool HasColumn(std::string_view header, const std::vector<std::string_view>& keys) {
  DirectoryEntryRead columns;
  for (const std::string_view key : keys) columns.values.emplace_back(key, "x");
  const CsvRecordRead record = ReadCsvRecord(WithoutByteOrderMark(header), 0);
  for (const std::string& field : record.fields)
    if (!columns.ValueOf(TrimSpace(field)).empty()) return true;
  return false;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// The methods quelt calls by, under the names the formats give them, and their usual ports.
// An rlogin entry, a modem, a shell or a serial line is none of them, and is left out.
struct MethodWord {
  std::string_view word;
  Carrier carrier;
  std::uint16_t port;
};
constexpr std::array kMethods = std::to_array<MethodWord>({
    {"telnet", Carrier::Telnet, 23},
    {"ssh", Carrier::Ssh, 22},
    {"sshna", Carrier::Ssh, 22},
    {"raw", Carrier::Raw, 0},
    {"socket", Carrier::Raw, 0},
});

std::optional<MethodWord> MethodOf(std::string_view text) {
  if (text.empty()) return kMethods[0];  // what every format takes when none is named
  const std::string word = LowerText(text);
  for (const MethodWord& method : kMethods)
    if (method.word == word) return method;
  return std::nullopt;
}

std::optional<std::uint16_t> PortOf(std::string_view text, std::uint16_t by_default) {
  if (text.empty()) return by_default == 0 ? std::nullopt : std::optional(by_default);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "telnet://host:port", "host:port" or a host alone, as CSV files write an address; the port
// column, when there is one, wins over the address's own port. False for a scheme quelt does
// not call by (rlogin://).
bool SplitAddress(std::string_view& address, std::string_view& port, Carrier& carrier) {
  if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
    const std::optional<MethodWord> method = MethodOf(address.substr(0, scheme));
    if (!method) return false;
    carrier = method->carrier;
    address.remove_prefix(scheme + 3);
    if (const std::size_t slash = address.find('/'); slash != std::string_view::npos)
      address = address.substr(0, slash);
  }
  const std::size_t colon = address.rfind(':');
  if (colon != std::string_view::npos && address.find(':') == colon) {
    if (port.empty()) port = address.substr(colon + 1);
    address = address.substr(0, colon);
  }
  return true;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Where a board is called, as a quelt.tel line holds it.
struct BoardAddress {
  std::string_view host;
  std::uint16_t port = 23;
  Carrier carrier = Carrier::Telnet;
};

// The longest host name there is; a longer address is no host.
constexpr std::size_t kLongestHost = 255;

// An address that is no host name or address (a blank, a ";", a control character) gives none.
std::optional<BoardAddress> AddressOf(std::string_view method_text, std::string_view address,
                                      std::string_view port_text) {
  const std::optional<MethodWord> method = MethodOf(method_text);
  if (!method) return std::nullopt;
  Carrier carrier = method->carrier;
  if (!SplitAddress(address, port_text, carrier)) return std::nullopt;
  const std::uint16_t default_port = carrier == Carrier::Ssh ? 22 : method->port;
  const std::optional<std::uint16_t> port = PortOf(port_text, default_port);
  if (address.empty() || address.size() > kLongestHost || !port) return std::nullopt;
  if (!std::all_of(address.begin(), address.end(), IsHostChar)) return std::nullopt;
  return BoardAddress{address, *port, carrier};
}

// Each entry taken as a board of the directory, or counted as left out.
DirectoryEntryVisit TakingEntries(TodayDirectory& directory) {
  return [&directory, &keys = KeysOf(directory.format)](const DirectoryEntryRead& entry) {
    const std::string_view name = keys.name.empty() ? entry.name : FirstValue(entry, keys.name);
    const std::string_view address = FirstValue(entry, keys.address);
    const std::string_view method = FirstValue(entry, keys.method);
    if (address.empty() && method.empty()) return;  // no board at all: a section of settings
    const std::optional<BoardAddress> where =
        AddressOf(method, address, FirstValue(entry, keys.port));
    if (TrimSpace(name).empty() || !where) {
      ++directory.left_out;
      return;
    }
    directory.boards.emplace_back(
        directory.texts,
        TodayBoard::Texts{name, where->host, FirstValue(entry, keys.sysop),
                          FirstValue(entry, keys.location)},
        where->port, where->carrier);
  };
}

std::unique_ptr<DirectoryEntryReader> ReaderOf(TodayFormat format, DirectoryEntryVisit visit,
                                               std::size_t entries_at_most) {
  switch (format) {
    case TodayFormat::Qodem:
      return QodemEntryReader(std::move(visit));
    case TodayFormat::Csv:
      return CsvEntryReader(std::move(visit));
    case TodayFormat::SyncTerm:
      break;
  }
  return SyncTermEntryReader(std::move(visit), entries_at_most);
}

// Where a directory's bytes come from: as many as into holds from offset on, fewer at the end.
using DirectoryBytes =
    std::function<OrFailure<std::size_t>(std::uint64_t offset, std::span<char> into)>;

// A directory's text held a piece at a time: what is left unread of the last piece, and what
// follows it, up to the piece's size.
class Pieces {
 public:
  Pieces(const DirectoryBytes& bytes, std::size_t piece)
      : bytes_(bytes), buffer_(std::make_unique_for_overwrite<char[]>(piece)), size_(piece) {}

  std::string_view Held() const { return {buffer_.get(), held_}; }
  bool AtEnd() const { return at_end_; }
  // Reads until the piece is full or the text ends; why not, when it cannot.
  std::optional<TodayRefusal> Fill() {
    while (held_ < size_ && !at_end_) {
      const OrFailure<std::size_t> got =
          bytes_(offset_, std::span<char>(buffer_.get() + held_, size_ - held_));
      if (!got) return TodayRefusal{"cannot be read: " + got.failure().Words()};
      at_end_ = *got == 0;
      held_ += *got;
      offset_ += *got;
      if (offset_ > kLargestDirectory) return TodayRefusal{"is larger than 256 MiB"};
    }
    return std::nullopt;
  }
  // The first n bytes held are read.
  void Drop(std::size_t n) {
    std::copy(buffer_.get() + n, buffer_.get() + held_, buffer_.get());
    held_ -= n;
  }
  // Room for a piece twice as long, for an entry longer than the piece.
  void Grow() {
    auto larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
    std::copy(buffer_.get(), buffer_.get() + held_, larger.get());
    buffer_ = std::move(larger);
    size_ *= 2;
  }

 private:
  const DirectoryBytes& bytes_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_;
  std::size_t held_ = 0;
  std::uint64_t offset_ = 0;
  bool at_end_ = false;
};

// The format the first lines tell, once the text held has a whole line that is neither blank
// nor a comment (or ends).
std::optional<TodayFormat> FormatOfHead(std::string_view text, bool at_end) {
  for (std::size_t at = 0; at < text.size();) {
    const TextLine line = LineAt(text, at, SIZE_MAX);
    if (!LineIsWhole(line, text, at_end)) return std::nullopt;
    at = line.end;
    const std::string_view trimmed = TrimSpace(line.body);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
    if (trimmed.starts_with("[entry]")) return TodayFormat::Qodem;
    if (trimmed.front() == '[' || trimmed.find('=') != std::string_view::npos)
      return TodayFormat::SyncTerm;
    return TodayFormat::Csv;
  }
  return at_end ? std::optional(TodayFormat::SyncTerm) : std::nullopt;
}

// The format, once the head holds what tells it and, for a CSV file, its whole header row.
std::optional<TodayFormat> DecidedFormat(std::string_view head, bool at_end) {
  const std::optional<TodayFormat> format = FormatOfHead(head, at_end);
  if (format != TodayFormat::Csv || at_end) return format;
  return ReadCsvRecord(head, 0).next < head.size() ? format : std::nullopt;
}

// How many boards a directory may hold at most, to make room for them at once: a count of
// its "[" (or line ends, for CSV) in a pass of its own.
OrFailure<std::size_t> BoardsAtMost(const DirectoryBytes& bytes, TodayFormat format) {
  const char mark = format == TodayFormat::Csv ? '\n' : '[';
  std::vector<char> buffer(std::size_t{64} * 1024);
  std::size_t marks = 0;
  for (std::uint64_t offset = 0; offset <= kLargestDirectory;) {
    const OrFailure<std::size_t> got = bytes(offset, buffer);
    if (!got) return got.failure();
    if (*got == 0) break;
    marks += static_cast<std::size_t>(
        std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*got), mark));
    offset += *got;
  }
  return marks + 1;
}

TodayRead ReadDirectory(const DirectoryBytes& bytes, std::string_view file_name,
                        std::size_t piece) {
  Pieces pieces(bytes, std::max<std::size_t>(piece, 1));
  std::optional<TodayFormat> format;
  for (;;) {
    if (std::optional<TodayRefusal> refusal = pieces.Fill()) return *refusal;
    format = DecidedFormat(WithoutByteOrderMark(pieces.Held()), pieces.AtEnd());
    if (format) break;
    pieces.Grow();
  }
  pieces.Drop(pieces.Held().size() - WithoutByteOrderMark(pieces.Held()).size());
  const std::string_view head = pieces.Held();
  if (SyncTermRefusal(head))
    return TodayRefusal{"is an encrypted SyncTERM list, which quelt cannot read"};
  TodayDirectory directory;
  directory.file_name = std::string(file_name);
  directory.format = *format;
  const FormatKeys& keys = KeysOf(directory.format);
  if (directory.format == TodayFormat::Csv &&
      (!HasColumn(head, keys.name) || !HasColumn(head, keys.address)))
    return TodayRefusal{"has no column of board names and addresses in its header row"};
  const OrFailure<std::size_t> at_most = BoardsAtMost(bytes, directory.format);
  if (!at_most) return TodayRefusal{"cannot be read: " + at_most.failure().Words()};
  directory.boards.reserve(*at_most);
  const std::unique_ptr<DirectoryEntryReader> reader =
      ReaderOf(directory.format, TakingEntries(directory), *at_most);
  for (;;) {
    const std::size_t read = reader->Read(pieces.Held(), pieces.AtEnd());
    if (pieces.AtEnd()) break;
    if (read == 0)
      pieces.Grow();  // an entry longer than the piece
    else
      pieces.Drop(read);
    if (std::optional<TodayRefusal> refusal = pieces.Fill()) return *refusal;
  }
  if (directory.boards.empty())
    return TodayRefusal{"holds no board with an address quelt can call"};
  return directory;
}

std::string FileDate(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  std::tm when{};
  if (::gmtime_r(&st.st_mtime, &when) == nullptr) return {};
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &when);
  return text;
}

}  // namespace

std::string AddressText(const TodayBoard& board) {
  return std::string(board.Host()) + ":" + std::to_string(board.port) + " " +
         std::string(MethodName(board.carrier));
}

std::string MapAddressWords(const DialTarget& target) {
  std::string words = AddressText(target);
  if (target.carrier != Carrier::Telnet) words += " " + std::string(MethodName(target.carrier));
  return words;
}

void TodayBoards::Add(TodayDirectory directory) {
  const auto file = static_cast<std::uint32_t>(directories.size());
  for (TodayBoard& board : directory.boards) board.file = file;
  directory.board_count = directory.boards.size();
  if (boards.empty())
    boards = std::move(directory.boards);  // the usual single file: no second copy
  else
    boards.insert(boards.end(), directory.boards.begin(), directory.boards.end());
  directory.boards.clear();
  directories.push_back(std::move(directory));
}

TodayFormat FormatOfText(std::string_view text) {
  return FormatOfHead(WithoutByteOrderMark(text), true).value_or(TodayFormat::SyncTerm);
}

TodayRead ParseTodayDirectory(std::string_view text, std::string_view file_name,
                              std::size_t piece) {
  const DirectoryBytes bytes = [text](std::uint64_t offset,
                                      std::span<char> into) -> OrFailure<std::size_t> {
    if (offset >= text.size()) return std::size_t{0};
    const std::string_view rest = text.substr(static_cast<std::size_t>(offset), into.size());
    std::copy(rest.begin(), rest.end(), into.begin());
    return rest.size();
  };
  return ReadDirectory(bytes, file_name, piece);
}

TodayRead ReadTodayDirectory(const std::filesystem::path& path, std::string_view file_name) {
  const OpenedToRead opened = SafeFile::TryOpenToRead(path, Links::Follow);
  if (!opened.file.IsOpen())
    return TodayRefusal{"cannot be read: " + FailureOf(path, opened.failure).Words()};
  const int fd = opened.file.Fd();
  const DirectoryBytes bytes = [fd, &path](std::uint64_t offset,
                                           std::span<char> into) -> OrFailure<std::size_t> {
    for (;;) {
      const ssize_t n = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return FailureOf(path, FileFailure{FileFailure::Kind::System, errno});
    }
  };
  TodayRead read = ReadDirectory(bytes, file_name, kDirectoryPiece);
  if (auto* directory = std::get_if<TodayDirectory>(&read)) directory->date = FileDate(fd);
  return read;
}

}  // namespace quelt
