#include "transfer/file_transfer.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "core/line_editor.h"
#include "core/pens.h"
#include "core/text_helpers.h"
#include "platform/cell_buffer.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/piped_child.h"
#include "platform/screen_types.h"
#include "platform/serial.h"
#include "platform/wake.h"
#include "transfer/download_folder.h"
#include "transfer/lrzsz_report.h"
#include "transfer/zmodem_detect.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

enum class Direction { Download, Upload };

struct Protocol {
  char key;
  std::string_view name;
  std::string_view receiver;  // lrzsz's program for each way
  std::string_view sender;
  bool receiver_needs_name;  // XMODEM carries no file name
  bool end_seen;             // the session's end shows in the board's bytes (ZMODEM's ZFIN)
};

constexpr Protocol kProtocols[] = {
    {'Z', "ZMODEM", "rz", "sz", false, true},
    {'Y', "YMODEM", "rb", "sb", false, false},
    {'X', "XMODEM", "rx", "sx", true, false},
};
const Protocol& kZmodem = kProtocols[0];

constexpr std::string_view kNeedLrzsz = "File transfers need lrzsz (apt-get install lrzsz)";
// What every protocol of the three takes as "stop": eight CAN, then backspaces over them for a
// board that was showing text after all.
constexpr std::string_view kCancelSequence = "\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b";
constexpr double kRedrawSeconds = 0.25;
constexpr double kQuietSeconds = 0.5;  // the line is quiet after a stop
constexpr double kLongestDrainSeconds = 30;
constexpr double kOutgoingLookSeconds = 0.1;  // what is on its way out is looked at this often
constexpr Key kAltX = Key::Extended(key::Scan::AltX);
// A receiver's ZFIN went to the board's sender; its "OO" comes this soon or not at all (a
// telnetd that flushes the tty as sz exits throws it away).
constexpr double kOverAndOutSeconds = 2;
// lrzsz with nothing more to read ends by itself; else a signal it handles, then a kill.
constexpr double kEndGraceSeconds = 2;
constexpr double kEndLookSeconds = 0.05;
// How soon lrzsz is looked at again while the stop waits for it to rest.
constexpr double kRestLookSeconds = 0.005;
// An XMODEM sender that waits for a NAK (checksum only) leaves a "C" unanswered this long.
constexpr double kCrcAnswerSeconds = 3;
constexpr std::string_view kXmodemAnswers = "\x01\x02\x04\x18";  // SOH, STX, EOT, CAN

constexpr int kBoxTop = 8;
constexpr int kBoxLeft = 2;
constexpr int kBoxWidth = 76;  // inside the frame
constexpr int kBoxRows = 7;
constexpr Colour kBoxPen = Colour::Dos(15, 1);

// The screen of the call, put back as it was however the scope ends.
class KeptScreen {
 public:
  explicit KeptScreen(CellBuffer& screen) : screen_(screen), kept_(screen) {}
  ~KeptScreen() {
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) screen_.Put(row, col, kept_.At(row, col));
    screen_.SetColour(kept_.CurrentColour());
    screen_.Locate(kept_.CursorRow(), std::min(kept_.CursorCol(), kScreenCols));
  }
  KeptScreen(const KeptScreen&) = delete;
  KeptScreen& operator=(const KeptScreen&) = delete;

 private:
  CellBuffer& screen_;
  CellBuffer kept_;
};

std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// A name from outside shown safely: control bytes as "?", cut to fit.
std::string Shown(std::string_view text, std::size_t width) {
  std::string shown(text.substr(0, width));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

std::string MinutesAndSeconds(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  const long minutes = total / 60, rest = total % 60;
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void DrawBox(Console& con, std::string_view title, const std::vector<std::string>& lines) {
  const std::string heading = " " + std::string(title) + " ";
  const int left_bar = (kBoxWidth - static_cast<int>(heading.size())) / 2;
  std::string top = "\xC9" + std::string(left_bar, '\xCD') + heading;
  top += std::string(kBoxWidth + 1 - (top.size() - 1), '\xCD') + "\xBB";
  Color(con, kBoxPen);
  PrintAt(con, kBoxTop, kBoxLeft, top);
  for (int i = 0; i < kBoxRows; ++i) {
    std::string text = i < static_cast<int>(lines.size()) ? lines[i] : "";
    text = " " + Shown(text, kBoxWidth - 2);
    text.resize(kBoxWidth, ' ');
    PrintAt(con, kBoxTop + 1 + i, kBoxLeft, "\xBA" + text + "\xBA");
  }
  PrintAt(con, kBoxTop + kBoxRows + 1, kBoxLeft, "\xC8" + std::string(kBoxWidth, '\xCD') + "\xBC");
}

// Long lines go on over the rows below, broken at a blank where there is one.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines) {
  constexpr std::size_t kWidth = kBoxWidth - 2;
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string_view rest = line;
    while (rest.size() > kWidth) {
      std::size_t cut = rest.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth;
      rows.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      if (rest.starts_with(' ')) rest.remove_prefix(1);
    }
    rows.emplace_back(rest);
  }
  return rows;
}

// The outcome, its last row saying what comes next.
void DrawOutcome(Console& con, std::string_view title, const std::vector<std::string>& outcome,
                 std::string_view next) {
  std::vector<std::string> lines = Wrapped(outcome);
  lines.resize(kBoxRows - 1);
  lines.emplace_back(next);
  DrawBox(con, title, lines);
}

// False for ALT-X, which hangs up.
bool ShowOutcomeUntilKey(Console& con, std::string_view title,
                         const std::vector<std::string>& outcome) {
  DrawOutcome(con, title, outcome, "Press a key to go back to the call.");
  FlushKeys(con);
  return WaitKey(con) != kAltX;
}

struct ProtocolChoice {
  const Protocol* protocol = nullptr;  // none for Escape or ALT-X
  bool hang_up = false;                // ALT-X
};

ProtocolChoice AskProtocol(Console& con, Direction direction) {
  std::vector<std::string> lines;
  for (const Protocol& protocol : kProtocols)
    lines.push_back(std::string(1, protocol.key) + "  " + std::string(protocol.name));
  lines.emplace_back();
  lines.emplace_back("Escape goes back to the call.");
  DrawBox(con, direction == Direction::Download ? "Download" : "Upload", lines);
  FlushKeys(con);
  for (;;) {
    const Key key = WaitKey(con);
    if (key == Key::Of(key::kEscape)) return {};
    if (key == kAltX) return {nullptr, true};
    if (key.IsExtended()) continue;
    const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key.Char())));
    for (const Protocol& protocol : kProtocols)
      if (protocol.key == letter) return {&protocol, false};
  }
}

constexpr LineRules kNameLine{255, [](char c) { return static_cast<unsigned char>(c) >= ' '; },
                              false};

// A line typed on the bottom row: none for Escape, and none with hang_up for ALT-X, which
// ends the call here as at every box of a transfer.
struct LineAnswer {
  std::optional<std::string> text;
  bool hang_up = false;
};

LineAnswer AskLine(Console& con, std::string_view prompt) {
  Color(con, kTextPen);
  Locate(con, kScreenRows, 1);
  ClearToEndOfLine(con);
  Locate(con, kScreenRows, 1);
  Print(con, prompt);
  FlushKeys(con);
  LineEditor line(kNameLine);
  for (;;) {
    const Key key = WaitKey(con);
    if (key == kAltX) return {std::nullopt, true};
    if (key == Key::Of(key::kEscape)) return {};
    if (line.Take(con, key) == LineStep::Ended) return {line.text()};
  }
}

struct Outcome {
  enum class Kind { Done, Cancelled, Failed, Unanswered, HangUp };  // HangUp: ALT-X
  Kind kind = Kind::Done;
  std::string why;          // for Failed
  std::string board_after;  // for Done: what the board sent past the session's end
  bool board_gone = false;  // the board hung up
};

// One run of an lrzsz program with the call's data, its progress in the box. For ZMODEM the
// session's end is watched in the board's bytes; a receiver of ours answers the board's ZFIN
// once, and is ended by quelt when the board's "OO" is past or does not come, so that nothing
// of it reaches a board that speaks as itself again.
class TransferRun {
 public:
  TransferRun(Console& con, SerialLink& link, PipedChild& child, std::string title,
              std::optional<ZmodemEndWatch::Ours> end, Direction direction,
              const ReceivingFolder* into = nullptr)
      : con_(con),
        link_(link),
        child_(child),
        title_(std::move(title)),
        direction_(direction),
        into_(into) {
    if (end) end_.emplace(*end);
    if (end == ZmodemEndWatch::Ours::Receiver) answer_.emplace(ZmodemEndWatch::Ours::Sender);
  }

  Outcome Pump(std::string_view first_bytes) {
    start_ = Now();
    Draw();
    if (!first_bytes.empty()) ToChild(first_bytes);
    for (;;) {
      const std::optional<Key> key = InKey(con_);
      if (key == Key::Of(key::kEscape)) return Cancel();
      if (key == kAltX) return Left();
      // The program's output waits in it while the line has no room: what it counts as sent
      // stays close to what the board got, and a cancel has little to drop.
      const bool room = link_.Unsent() < kLineRoom;
      const std::string from_child = room ? child_.Read() : std::string();
      if (!from_child.empty() && !ToBoard(from_child)) return HungUp();
      report_.Feed(child_.ReadErrors());
      // Once the program is gone, what the board sends (its prompt) is the call's again: the
      // line is not read for a receiver that would drop it.
      if (const std::optional<int> status = child_.Ended()) return Finished(*status);
      if (SessionOver()) return Finished(EndChild(Ending::CloseInput));
      const std::string from_board = link_.Read();
      if (!from_board.empty()) ToChild(from_board);
      // The modem's words after the board's last byte are the call's to show.
      if (link_.TakeCarrierLoss()) return HungUp();
      // rz says nothing of a full disk, and removes its file before it ends: seen meanwhile.
      if (!from_board.empty() && into_ != nullptr && !disk_was_full_)
        disk_was_full_ = into_->DiskFull();
      if (answer_within_ && from_board.find_first_of(kXmodemAnswers) != std::string::npos)
        answer_within_.reset();
      if (answer_within_ && SecondsBetween(start_, Now()) >= *answer_within_)
        return {Outcome::Kind::Unanswered, {}, {}};
      const Wake line = link_.NextWake();
      if (line.descriptor < 0 && line.timer_seconds < 0) return HungUp();
      if (SecondsBetween(drawn_at_, Now()) >= kRedrawSeconds || report_.State().file != drawn_file_)
        Draw();
      // While bytes flow the next turn comes at once; keys are still looked at every turn.
      if (from_board.empty() && from_child.empty())
        AwaitInput(con_, child_.NextWake(line, room).DueWithin(NextDue()));
    }
  }

  const TransferState& State() const { return report_.State(); }
  // An XMODEM receiver names no file and counts no bytes: the file it writes tells.
  void CountFile(std::filesystem::path file) { counted_ = std::move(file); }
  // Pump ends as Unanswered when the board sends no block within this.
  void AnswerWithin(double seconds) { answer_within_ = seconds; }

 private:
  double Now() { return con_.platform.Time().SecondsSinceMidnight(); }

  // Past the session's end the board speaks to the call again (its prompt), not to the child.
  void ToChild(std::string_view bytes) {
    if (!end_) {
      child_.Write(bytes);
      return;
    }
    const EndSplit split = end_->Split(bytes);
    if (answer_ && into_ != nullptr)
      for (const std::string& name : offered_.Take(split.session)) into_->MakeFoldersOf(name);
    if (!split.session.empty()) child_.Write(split.session);
    board_after_ += split.after;
  }

  bool ToBoard(std::string_view bytes) {
    if (answer_) {
      if (answer_->Ended() || end_->Ended()) return true;
      bytes = bytes.substr(0, answer_->Split(bytes).session.size());
      if (answer_->Ended()) answered_at_ = Now();
    }
    return link_.Write(bytes);
  }

  // For a receiver of ours: the board's sender has said its last, or was answered a moment ago
  // and said nothing since; the file is whole by then.
  bool SessionOver() {
    if (!answer_) return false;
    if (!end_->Ended() && answered_at_ &&
        SecondsBetween(*answered_at_, Now()) >= kOverAndOutSeconds)
      board_after_ += end_->GiveUp();
    return end_->Ended();
  }

  // When a wait must end though nothing came: the board's "OO" or first block overdue.
  double NextDue() {
    double due = Wake::kNoTimer;
    if (answered_at_ && !end_->Ended())
      due = std::max(0.0, kOverAndOutSeconds - SecondsBetween(*answered_at_, Now()));
    if (answer_within_) {
      const double left = std::max(0.0, *answer_within_ - SecondsBetween(start_, Now()));
      due = due < 0 ? left : std::min(due, left);
    }
    return due;
  }

  // How lrzsz is brought to its end. With the session over, its input is closed and it ends
  // by itself. In the midst of a file that would make it remove the file, so it is stopped
  // with a signal it handles, which writes out what it holds. Its handler writes from where
  // the signal found it, so the signal waits until it has read all it was given and rests:
  // caught in a write, it would write the file wrong. A kill after a grace either way, which
  // leaves the file as far as it was written.
  enum class Ending { CloseInput, Stop };
  int EndChild(Ending ending) {
    if (ending == Ending::CloseInput) child_.CloseInput();
    const double stop_from = ending == Ending::Stop ? 0 : kEndGraceSeconds;
    bool stopped = false;
    const double start = Now();
    for (;;) {
      child_.Read();  // nothing more of it goes to the board
      report_.Feed(child_.ReadErrors());
      const double waited = SecondsBetween(start, Now());
      if (!stopped && waited >= stop_from && child_.AtRest()) {
        child_.Stop();
        stopped = true;
      }
      if (const std::optional<int> status = child_.Ended()) return *status;
      if (waited >= 2 * kEndGraceSeconds) child_.Kill();
      InKey(con_);  // keys wait no turn here
      const double look = stopped || waited < stop_from ? kEndLookSeconds : kRestLookSeconds;
      AwaitInput(con_, child_.NextWake({}, true).DueWithin(look));
    }
  }

  // What of the sender's output still waits in the line would go to the board ahead of the
  // stop: it is dropped first.
  Outcome Cancel() {
    link_.DropUnsent();
    link_.Write(kCancelSequence);
    EndChild(Ending::Stop);
    return {Outcome::Kind::Cancelled, {}, {}};
  }

  Outcome Left() {
    link_.DropUnsent();
    EndChild(Ending::Stop);
    return {Outcome::Kind::HangUp, {}, {}};
  }

  // What the program made of the session until the line went is its outcome: past the board's
  // ZFIN the file is whole.
  Outcome HungUp() {
    const bool at_end = end_ && (end_->FinSeen() || end_->Ended());
    if (EndChild(at_end ? Ending::CloseInput : Ending::Stop) == 0)
      return {Outcome::Kind::Done, {}, board_after_, true};
    return {Outcome::Kind::Failed, "the board hung up", {}, true};
  }

  Outcome Finished(int status) {
    report_.Feed(child_.ReadErrors());
    if (status == 0) return {Outcome::Kind::Done, {}, board_after_};
    link_.Write(kCancelSequence);  // the board's end would go on trying
    return {Outcome::Kind::Failed,
            report_.Why(status, disk_was_full_ || (into_ != nullptr && into_->DiskFull())),
            {}};
  }

  // A sender of ours counts what it handed on; of that, what still waits on the way to the
  // board is not sent yet.
  std::uint64_t Sent(std::uint64_t counted) {
    const std::uint64_t waiting = link_.Unsent() + child_.Unread();
    return counted > waiting ? counted - waiting : 0;
  }

  void Draw() {
    TransferState state = report_.State();
    if (!counted_.empty()) {
      std::error_code ec;
      state.file = counted_.filename().string();
      state.bytes = fs::file_size(counted_, ec);
      if (ec) state.bytes = 0;
    }
    if (direction_ == Direction::Upload) state.bytes = Sent(state.bytes);
    const double seconds = SecondsBetween(start_, Now());
    const double rate = seconds > 0 ? static_cast<double>(state.bytes) / seconds : 0;
    std::vector<std::string> lines;
    lines.push_back("File:      " + (state.file.empty() ? std::string("(waiting)") : state.file));
    std::string bytes = "Bytes:     " + Grouped(state.bytes);
    if (state.total > 0) bytes += " of " + Grouped(state.total);
    lines.push_back(bytes);
    lines.push_back("Rate:      " + Grouped(static_cast<std::uint64_t>(rate)) + " bytes/s");
    std::string left = "Time left: ";
    if (state.total > state.bytes && rate > 0)
      left += MinutesAndSeconds(static_cast<double>(state.total - state.bytes) / rate);
    lines.push_back(left);
    lines.emplace_back();
    lines.emplace_back("Escape cancels.");
    DrawBox(con_, title_, lines);
    drawn_at_ = Now();
    drawn_file_ = report_.State().file;
  }

  Console& con_;
  SerialLink& link_;
  PipedChild& child_;
  std::string title_;
  Direction direction_;
  const ReceivingFolder* into_;           // a receiver's
  std::optional<ZmodemEndWatch> end_;     // the board's end of the session
  std::optional<ZmodemEndWatch> answer_;  // a receiver's ZFIN, in its own bytes
  ZfileNames offered_;                    // the names the board's sender offers it
  std::optional<double> answered_at_;
  std::optional<double> answer_within_;
  bool disk_was_full_ = false;
  fs::path counted_;
  std::string board_after_;
  LrzszReport report_;
  double start_ = 0;
  double drawn_at_ = 0;
  std::string drawn_file_;
};

enum class Drained { Quiet, HangUp, BoardGone };  // HangUp: ALT-X

// What a transfer stopped midway left in the line, and what the board's end of it still sends
// until it gives up, is no screen for anyone: dropped until the line has been quiet a moment
// and the cancel has left (no box that waits for a key keeps it back), for as long as a board
// that stops at last may take. The modem's words after a hang-up stay.
Drained DrainLine(Console& con, SerialLink& link) {
  Clock& clock = con.platform.Time();
  const double start = clock.SecondsSinceMidnight();
  double last_heard = start;
  for (;;) {
    if (InKey(con) == kAltX) return Drained::HangUp;
    const double now = clock.SecondsSinceMidnight();
    if (!link.Read().empty()) last_heard = now;
    if (link.TakeCarrierLoss()) return Drained::BoardGone;
    const double quiet_in = kQuietSeconds - SecondsBetween(last_heard, now);
    if ((quiet_in <= 0 && link.Unsent() == 0) || SecondsBetween(start, now) >= kLongestDrainSeconds)
      return Drained::Quiet;
    const Wake line = link.NextWake();
    if (line.descriptor < 0 && line.timer_seconds < 0) return Drained::BoardGone;
    AwaitInput(con, line.DueWithin(quiet_in > 0 ? quiet_in : kOutgoingLookSeconds));
  }
}

// After the run: the line drained of what a stopped transfer left, then the outcome until a key.
TransferEnd EndOfRun(Console& con, SerialLink& link, const Outcome& outcome, std::string_view title,
                     const std::vector<std::string>& lines) {
  TransferEnd end;
  end.board_gone = outcome.board_gone;
  end.hang_up = outcome.kind == Outcome::Kind::HangUp;
  end.cancel_sent = outcome.kind == Outcome::Kind::Cancelled ||
                    (outcome.kind == Outcome::Kind::Failed && !end.board_gone);
  if (end.hang_up) return end;
  if (outcome.kind == Outcome::Kind::Done) {
    end.board_after = outcome.board_after;
  } else if (!end.board_gone) {
    DrawOutcome(con, title, lines, "Waiting for the line to go quiet; ALT-X hangs up.");
    const Drained drained = DrainLine(con, link);
    end.hang_up = drained == Drained::HangUp;
    end.board_gone = drained == Drained::BoardGone;
    if (end.hang_up) return end;
  }
  end.hang_up = !ShowOutcomeUntilKey(con, title, lines);
  return end;
}

// An outcome said before any transfer ran; a board that started the send by itself would go
// on asking, and is told to stop.
TransferEnd Said(Console& con, SerialLink& link, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view first_bytes = {}) {
  if (!first_bytes.empty()) {
    link.Write(kCancelSequence);
    return EndOfRun(con, link, {Outcome::Kind::Cancelled, {}, {}}, title, lines);
  }
  TransferEnd end;
  end.hang_up = !ShowOutcomeUntilKey(con, title, lines);
  return end;
}

std::string Title(const Protocol& protocol, Direction direction) {
  return std::string(protocol.name) + (direction == Direction::Download ? " download" : " upload");
}

std::vector<std::string> OutcomeLines(const Outcome& outcome) {
  if (outcome.kind == Outcome::Kind::Cancelled) return {"Cancelled"};
  if (outcome.kind == Outcome::Kind::Failed) return {"Failed: " + outcome.why};
  return {};
}

bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

std::vector<std::string> DownloadLines(const Outcome& outcome, const std::vector<KeptFile>& files,
                                       const std::string& folder, const std::string& last_words,
                                       const fs::path& left_in) {
  std::vector<std::string> lines = OutcomeLines(outcome);
  std::uint64_t bytes = 0;
  int whole = 0;
  std::string refused;
  for (const KeptFile& file : files) {
    if (!file.not_moved.empty()) {
      lines.push_back(file.sent + " could not be moved out (" + file.not_moved + "); it is in " +
                      ShownFolder(left_in));
    } else if (file.kept.empty()) {
      refused = file.sent;
    } else if (file.whole) {
      bytes += file.bytes;
      ++whole;
    } else {
      lines.push_back("The part received is " + file.kept + ",");
      lines.push_back("  " + Grouped(file.bytes) + " bytes, in " + folder);
    }
  }
  if (!refused.empty()) {
    lines.insert(lines.begin(), "Failed: the board's file name \"" + Shown(refused, 20) +
                                    "\" has control characters");
  }
  if (whole == 1) {
    for (const KeptFile& file : files)
      if (file.whole && !file.kept.empty())
        lines.insert(lines.begin(), "Received " + file.kept + ", " + Grouped(file.bytes) +
                                        " bytes, into " + folder);
  } else if (whole > 1) {
    lines.insert(lines.begin(), "Received " + std::to_string(whole) + " files, " + Grouped(bytes) +
                                    " bytes, into " + folder);
  } else if (lines.empty()) {
    lines.push_back(last_words.empty() ? "Received no file" : "Received no file: " + last_words);
  }
  return lines;
}

std::optional<ZmodemEndWatch::Ours> EndWatch(const Protocol& protocol, ZmodemEndWatch::Ours ours) {
  if (!protocol.end_seen) return std::nullopt;
  return ours;
}

TransferEnd Download(Console& con, SerialLink& link, const Protocol& protocol,
                     std::string_view first_bytes, const std::string& save_name) {
  ReceivingFolder folder(DownloadsFolder());
  const std::string title = Title(protocol, Direction::Download);
  if (!folder.Made()) return Said(con, link, title, {"Failed: " + folder.Failure()}, first_bytes);
  // XMODEM asks for CRC first; a sender that does not answer is asked for checksum blocks.
  std::optional<TransferRun> run;
  std::unique_ptr<PipedChild> child;
  Outcome outcome;
  for (const bool crc : {true, false}) {
    std::vector<std::string> argv{std::string(protocol.receiver), "-R", "-b", "-vv"};
    if (protocol.receiver_needs_name) {
      if (crc) argv.emplace_back("-c");
      argv.insert(argv.end(), {"--", save_name});
    }
    child = con.platform.Programs().Start(argv, folder.Path());
    if (!child) return Said(con, link, title, {std::string(kNeedLrzsz)}, first_bytes);
    run.emplace(con, link, *child, title, EndWatch(protocol, ZmodemEndWatch::Ours::Receiver),
                Direction::Download, &folder);
    if (protocol.receiver_needs_name) {
      run->CountFile(folder.Path() / save_name);
      if (crc) run->AnswerWithin(kCrcAnswerSeconds);
    }
    outcome = run->Pump(first_bytes);
    if (outcome.kind != Outcome::Kind::Unanswered) break;
    child.reset();
    folder.RemoveEmpty(save_name);
  }
  child->Kill();
  const std::string current = run->State().file;
  const bool done = outcome.kind == Outcome::Kind::Done;
  const std::vector<KeptFile> files = folder.MoveOut([&](std::string_view sent) {
    return done || (!current.empty() && !SameName(sent, current));
  });
  return EndOfRun(con, link, outcome, title,
                  DownloadLines(outcome, files, ShownFolder(folder.Downloads()),
                                run->State().last_words, folder.Path()));
}

fs::path Expanded(const std::string& typed) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && (typed == "~" || typed.starts_with("~/")))
    return fs::path(home) / typed.substr(std::min<std::size_t>(2, typed.size()));
  return fs::absolute(typed);
}

TransferEnd Upload(Console& con, SerialLink& link, const Protocol& protocol,
                   const std::string& typed) {
  const std::string title = Title(protocol, Direction::Upload);
  const fs::path path = Expanded(typed);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || ::access(path.c_str(), R_OK) != 0)
    return Said(con, link, title, {"Failed: no file to read at " + typed});
  // Restricted, the sender reads only below its own folder: the file's.
  const std::vector<std::string> argv{std::string(protocol.sender), "-R", "-vv",
                                      "./" + path.filename().string()};
  const std::unique_ptr<PipedChild> child = con.platform.Programs().Start(argv, path.parent_path());
  if (!child) return Said(con, link, title, {std::string(kNeedLrzsz)});
  TransferRun run(con, link, *child, title, EndWatch(protocol, ZmodemEndWatch::Ours::Sender),
                  Direction::Upload);
  const Outcome outcome = run.Pump({});
  child->Kill();
  std::vector<std::string> lines = OutcomeLines(outcome);
  if (outcome.kind == Outcome::Kind::Done)
    lines.push_back("Sent " + path.filename().string() + ", " + Grouped(fs::file_size(path, ec)) +
                    " bytes");
  return EndOfRun(con, link, outcome, title, lines);
}

}  // namespace

bool IsTransferKey(Key key) {
  return key == Key::Extended(key::Scan::AltD) || key == Key::Extended(key::Scan::AltU);
}

TransferEnd TransferOnKey(Console& con, SerialLink& link, Key key) {
  const KeptScreen call_screen(con.screen());
  const HiddenPointer hidden(con);
  const Direction direction =
      key == Key::Extended(key::Scan::AltD) ? Direction::Download : Direction::Upload;
  const ProtocolChoice choice = AskProtocol(con, direction);
  if (choice.protocol == nullptr) return {{}, choice.hang_up};
  if (direction == Direction::Upload) {
    const LineAnswer typed = AskLine(con, "File to send: ");
    if (!typed.text || Trim(*typed.text).empty()) return {{}, typed.hang_up};
    return Upload(con, link, *choice.protocol, *typed.text);
  }
  std::string save_name;
  if (choice.protocol->receiver_needs_name) {
    const LineAnswer typed = AskLine(con, "Save as: ");
    if (!typed.text || Trim(*typed.text).empty()) return {{}, typed.hang_up};
    const std::optional<std::string> kept = KeptName(*typed.text);
    if (!kept) return {};
    save_name = *kept;
  }
  return Download(con, link, *choice.protocol, {}, save_name);
}

TransferEnd ReceiveStartedDownload(Console& con, SerialLink& link, const std::string& from_header) {
  const KeptScreen call_screen(con.screen());
  const HiddenPointer hidden(con);
  return Download(con, link, kZmodem, from_header, {});
}

}  // namespace quelt
