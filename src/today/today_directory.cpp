#include "today/today_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>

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

// The board as a quelt.tel line holds it: an address that is no host name or address (a
// blank, a ";", a control character) gives none.
std::optional<TodayBoard> TargetOf(std::string_view method_text, std::string_view address,
                                   std::string_view port_text) {
  const std::optional<MethodWord> method = MethodOf(method_text);
  if (!method) return std::nullopt;
  Carrier carrier = method->carrier;
  if (!SplitAddress(address, port_text, carrier)) return std::nullopt;
  const std::uint16_t default_port = carrier == Carrier::Ssh ? 22 : method->port;
  const std::optional<std::uint16_t> port = PortOf(port_text, default_port);
  if (address.empty() || !port) return std::nullopt;
  if (!std::all_of(address.begin(), address.end(), IsHostChar)) return std::nullopt;
  return TodayBoard{{}, address, *port, carrier, {}, {}, 0};
}

void ReadEntries(std::string_view text, TodayFormat format, const DirectoryEntryVisit& visit) {
  switch (format) {
    case TodayFormat::Qodem:
      return ReadQodemEntries(text, visit);
    case TodayFormat::Csv:
      return ReadCsvEntries(text, visit);
    case TodayFormat::SyncTerm:
      break;
  }
  ReadSyncTermEntries(text, visit);
}

// One entry taken as a board of the directory, or counted as left out.
void TakeEntry(const DirectoryEntryRead& entry, const FormatKeys& keys, TodayDirectory& directory) {
  const std::string_view name = keys.name.empty() ? entry.name : FirstValue(entry, keys.name);
  const std::string_view address = FirstValue(entry, keys.address);
  const std::string_view method = FirstValue(entry, keys.method);
  if (address.empty() && method.empty()) return;  // no board at all: a section of settings
  std::optional<TodayBoard> board = TargetOf(method, address, FirstValue(entry, keys.port));
  if (TrimSpace(name).empty() || !board) {
    ++directory.left_out;
    return;
  }
  TextPool& texts = directory.texts;
  board->name = texts.Keep(name);
  board->host = texts.Keep(board->host);
  board->sysop = texts.Keep(FirstValue(entry, keys.sysop));
  board->location = texts.Keep(FirstValue(entry, keys.location));
  directory.boards.push_back(*board);
}

// The file whole in a text of its own size (the directory is the run's largest text), read
// as SafeFile reads: never from a device or a pipe.
OrFailure<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const OpenedToRead opened = SafeFile::TryOpenToRead(path, Links::Follow);
  if (!opened.file.IsOpen()) return FailureOf(path, opened.failure);
  struct stat st {};
  if (::fstat(opened.file.Fd(), &st) != 0)
    return FailureOf(path, FileFailure{FileFailure::Kind::System, errno});
  std::string text;
  text.resize(
      std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), kLargestDirectory) + 1);
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(opened.file.Fd(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailureOf(path, FileFailure{FileFailure::Kind::System, errno});
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);  // one byte past the size it had: a file that grew reads as too large
  return text;
}

// How many boards a text may hold at most, to make room for them at once.
std::size_t BoardsAtMost(std::string_view text, TodayFormat format) {
  const char mark = format == TodayFormat::Csv ? '\n' : '[';
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), mark));
}

std::string FileDate(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm when{};
  if (::gmtime_r(&st.st_mtime, &when) == nullptr) return {};
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &when);
  return text;
}

}  // namespace

std::string AddressText(const TodayBoard& board) {
  return std::string(board.host) + ":" + std::to_string(board.port) + " " +
         std::string(MethodName(board.carrier));
}

std::string_view MethodName(Carrier carrier) {
  switch (carrier) {
    case Carrier::Ssh:
      return "ssh";
    case Carrier::Raw:
      return "raw";
    case Carrier::Telnet:
      break;
  }
  return "telnet";
}

std::string MapAddressWords(const DialTarget& target) {
  std::string words = target.host + ":" + std::to_string(target.port);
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
  text = WithoutByteOrderMark(text);
  for (std::size_t at = 0; at < text.size();) {
    const TextLine line = LineAt(text, at, SIZE_MAX);
    at = line.end;
    const std::string_view trimmed = TrimSpace(line.body);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
    if (trimmed.starts_with("[entry]")) return TodayFormat::Qodem;
    if (trimmed.front() == '[' || trimmed.find('=') != std::string_view::npos)
      return TodayFormat::SyncTerm;
    return TodayFormat::Csv;
  }
  return TodayFormat::SyncTerm;
}

TodayRead ParseTodayDirectory(std::string_view text, std::string_view file_name) {
  if (SyncTermRefusal(WithoutByteOrderMark(text)))
    return TodayRefusal{"is an encrypted SyncTERM list, which quelt cannot read"};
  TodayDirectory directory;
  directory.file_name = std::string(file_name);
  directory.format = FormatOfText(text);
  const FormatKeys& keys = KeysOf(directory.format);
  if (directory.format == TodayFormat::Csv &&
      (!HasColumn(text, keys.name) || !HasColumn(text, keys.address)))
    return TodayRefusal{"has no column of board names and addresses in its header row"};
  directory.boards.reserve(BoardsAtMost(text, directory.format));
  ReadEntries(text, directory.format,
              [&](const DirectoryEntryRead& entry) { TakeEntry(entry, keys, directory); });
  if (directory.boards.empty())
    return TodayRefusal{"holds no board with an address quelt can call"};
  return directory;
}

TodayRead ReadTodayDirectory(const std::filesystem::path& path, std::string_view file_name) {
  const OrFailure<std::string> read = ReadWholeFile(path);
  if (!read) return TodayRefusal{"cannot be read: " + read.failure().Words()};
  if (read->size() > kLargestDirectory) return TodayRefusal{"is larger than 256 MiB"};
  TodayRead parsed = ParseTodayDirectory(*read, file_name);
  if (auto* directory = std::get_if<TodayDirectory>(&parsed)) directory->date = FileDate(path);
  return parsed;
}

}  // namespace quelt
