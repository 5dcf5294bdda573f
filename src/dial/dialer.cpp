#include "dial/dialer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "call_screen/ansi_terminal.h"
#include "call_screen/bell_pacer.h"
#include "call_screen/call_console.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/line_editor.h"
#include "core/pens.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "dial/dialing_map.h"
#include "dial/hayes_session.h"
#include "dial/modem_questions.h"
#include "dial/network_modem.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/screen_types.h"
#include "platform/serial.h"
#include "platform/wake.h"
#include "transfer/file_transfer.h"
#include "transfer/zmodem_detect.h"

namespace quelt {
namespace {

constexpr std::size_t kPrefixSize = 50;
constexpr std::size_t kShortestNumber = 7;
constexpr double kLowestBaud = 150;
constexpr double kHighestBaud = 32762;
constexpr Colour kMessagePen = Colour::Dos(12, 0);  // the two rows inside the box

void DrawBox(Console& con) {
  const std::string bar(78, '\xCD');
  const std::string inside(78, ' ');
  Color(con, kTextPen);
  Locate(con, 1, 1);
  Print(con, "\xC9" + bar + "\xBB");
  for (int row = 2; row <= 3; ++row) {
    Locate(con, row, 1);
    Print(con, "\xBA" + inside + "\xBA");
  }
  Locate(con, 4, 1);
  Print(con, "\xC8" + bar + "\xBC");
}

constexpr std::string_view kAbortText = "Press Escape to abort or Any other key to continue.";
constexpr int kAbortRow = 3;
// The "E" of "Escape" in the centred abort line is Escape to a click.
constexpr int kEscapeCol =
    40 - static_cast<int>(kAbortText.size()) / 2 + static_cast<int>(kAbortText.find('E'));
constexpr ClickArea kEscapeArea{kAbortRow, kEscapeCol, kEscapeCol, key::kEscape};
constexpr ClickArea kConfirmAreas[] = {kEscapeArea};
// The digits of "COM Port (1,2 only)? ".
constexpr ClickArea kPortAreas[] = {kEscapeArea, {5, 11, 11, '1'}, {5, 13, 13, '2'}};

// False for Escape; any other key or a click elsewhere goes on.
bool ConfirmModem(Console& con) {
  {
    const HiddenPointer hidden(con, PointerAfter::Shown);
    PrintCentred(con, 2, kMessagePen, "This Dialer requires a modem on COM 1 or 2 to work.");
    PrintCentred(con, kAbortRow, kMessagePen, kAbortText);
  }
  FlushKeys(con);
  for (;;) {
    const InputEvent event = WaitEvent(con, kConfirmAreas);
    if (event.IsKey()) return event.key != Key::Of(key::kEscape);
    if (event.IsClick()) return true;
  }
}

// Keys typed before the question are not its answer.
void DrawPortQuestion(Console& con) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  Locate(con, 5, 1);
  Print(con, "COM Port (1,2 only)? ");
  FlushKeys(con);
}

// 1 or 2, or 0 for Escape.
int AskPort(Console& con) {
  DrawPortQuestion(con);
  for (;;) {
    const InputEvent event = WaitEvent(con, kPortAreas);
    if (event.IsKey(Key::Of(key::kEscape))) return 0;
    if (event.IsKey(Key::Of('1')) || event.IsKey(Key::Of('2'))) {
      HidePointer(con);
      PrintLine(con, DosText(event.key));
      return event.key.Char() - '0';
    }
  }
}

// False when the user gave up at the first-use questions.
bool ShowOrAskPort(Console& con, DialerState& dialer) {
  if (dialer.dial_port > 0) {
    PrintCentred(con, 2, kMessagePen, "Dialer is set for COM" + NumberText(dialer.dial_port));
    PrintCentred(con, 3, kMessagePen, "Dialing prefix is " + dialer.dial_prefix);
    return true;
  }
  if (!ConfirmModem(con)) return false;
  const int port = AskPort(con);
  if (port == 0) return false;
  dialer.dial_port = port;
  return true;
}

void ClearRow(Console& con, int row) {
  Color(con, kTextPen);
  Locate(con, row, 1);
  ClearToEndOfLine(con);
  Locate(con, row, 1);
}

// The rate as typed: the port is opened with the text, not its number.
std::string AskBaud(Console& con) {
  for (;;) {
    ClearRow(con, 6);
    std::string typed = LineInput(con, "Baud Rate (150-32762)");
    const double rate = Val(typed);
    if (rate >= kLowestBaud && rate <= kHighestBaud) return typed;
  }
}

// Blanks are dropped and extended keys ignored: neither belongs in a dial string.
constexpr LineRules kPrefixLine{kPrefixSize, [](char c) { return c != ' '; }, false};

void AskPrefix(Console& con, DialerState& dialer) {
  ClearRow(con, 7);
  Print(con, "Dialing Prefix (if any), e.g. '*67,'? ");
  FlushKeys(con);
  const std::string prefix = EditLine(con, kPrefixLine);
  if (!prefix.empty()) dialer.dial_prefix = prefix;
}

// The board's bytes are drawn by the program's own terminal; what it must answer (the cursor
// report) goes to the modem ahead of the key typed meanwhile. False when the modem can no longer be
// written to.
bool Deliver(Console& con, const CallOutput& out, SerialLink& link, CallConsole& call,
             BellPacer& bells) {
  const TerminalEffects effects = call.Feed(out.to_console);
  if (effects.bells > 0 && bells.Ring(con.platform.Time().SecondsSinceMidnight()))
    con.platform.Sound().Beep();
  const std::string to_modem = effects.reply + out.to_modem;
  return to_modem.empty() || link.Write(to_modem);
}

// Once the modem echoed the dial, what reaches the console comes from the line, as the board
// (or its modem) sent it; before, the console shows the dialer's own words.
bool FromTheLine(const HayesSession& session) {
  return session.Phase() == CallPhase::Talking || session.Phase() == CallPhase::Ended;
}

// Bytes that may begin a ZMODEM request wait this long for the rest of it.
constexpr double kHeldSeconds = 0.2;
// After a transfer the board was told to stop, its sender may ask again a while: its requests
// start nothing meanwhile.
constexpr double kRestSeconds = 5;

// The board's bytes up to a ZMODEM request stay to be drawn; the request and what follows go
// to from_header, for the receiver. A turn that brought nothing gives up what was held.
void StartOfDownload(ZmodemDetector& zmodem, CallOutput& out, std::string& from_header) {
  if (out.to_console.empty()) {
    out.to_console = zmodem.Release();
    return;
  }
  ZmodemScan scan = zmodem.Scan(out.to_console);
  out.to_console = std::move(scan.before);
  if (scan.started) from_header = std::move(scan.from_header);
}

void Talk(Console& con, const Settings& settings, SerialLink& link, const std::string& number,
          ModemStart start = ModemStart::Reset) {
  Clock& clock = con.platform.Time();
  CallConsole call(con.screen(), clock, settings.work_dir);
  BellPacer bells;
  HayesSession session(number, clock.SecondsSinceMidnight(), start);
  if (!Deliver(con, session.Start(), link, call, bells)) return;
  ZmodemDetector zmodem;
  std::string after_transfer;  // the board's words past a transfer's end, as if they came now
  std::optional<double> cancelled_at;  // the last transfer the board was told to stop
  // False when the call ends at the transfer's box.
  const auto after = [&](const TransferEnd& end) {
    if (end.board_gone) call.CarrierLost();
    if (end.cancel_sent) cancelled_at = clock.SecondsSinceMidnight();
    after_transfer = end.board_after;
    return !end.hang_up;
  };
  for (;;) {
    const std::optional<Key> key =
        call.TakeKey(NextKeyEvent(con));  // the call's own keys stay here
    if (session.Phase() == CallPhase::Talking && key && IsTransferKey(*key)) {
      if (!after(TransferOnKey(con, link, *key))) return;
      continue;
    }
    CallOutput out = session.Turn(clock.SecondsSinceMidnight(),
                                  std::exchange(after_transfer, {}) + link.Read(), key);
    std::string from_header;
    const bool resting =
        cancelled_at && SecondsBetween(*cancelled_at, clock.SecondsSinceMidnight()) < kRestSeconds;
    if (session.Phase() == CallPhase::Talking && !resting)
      StartOfDownload(zmodem, out, from_header);
    if (FromTheLine(session)) call.Capture(out.to_console);
    if (!Deliver(con, out, link, call, bells) || session.Over()) return;
    if (link.TakeCarrierLoss()) call.CarrierLost();
    if (!ServeModemQuestions(con, link, [&call](std::string_view words) { call.Feed(words); }))
      return;
    if (!from_header.empty() && !after(ReceiveStartedDownload(con, link, from_header))) return;
    if (!after_transfer.empty()) continue;
    // The pause after the reset runs on the clock; from the dial on, the user may act.
    if (session.Phase() == CallPhase::Settling) {
      clock.Idle();
    } else {
      const double now = clock.SecondsSinceMidnight();
      const double held = zmodem.Holding() ? kHeldSeconds : Wake::kNoTimer;
      AwaitInput(con, link.NextWake()
                          .DueWithin(session.SecondsToTimer(now))
                          .DueWithin(call.SecondsToTimer())
                          .DueWithin(held));
    }
  }
}

// A port set to "telnet" has the program's own modem on the network in place of a device.
PortOpening OpenModem(Console& con, const DialerState& dialer, const Settings& settings,
                      const std::string& baud) {
  SerialPorts& ports = con.platform.Serial();
  if (!ports.OnNetwork(dialer.dial_port)) return ports.Open(dialer.dial_port, baud);
  return {std::make_unique<NetworkModem>(con.platform.Net(), con.platform.Time(),
                                         LoadDialingMap(settings), baud),
          {}};
}

void PlaceCall(Console& con, const DialerState& dialer, const Settings& settings,
               const std::string& number, const std::string& baud) {
  const PortOpening opened = OpenModem(con, dialer, settings, baud);
  if (!opened.link) {
    ShowNotice(con, opened.failure);
    return;
  }
  PrintLine(con, "Hayes modem is required.  Press ALT-X to quit.");
  Talk(con, settings, *opened.link, number);
}

// The rate the program's own modem reports when it connects a board of the dialing map.
constexpr std::string_view kNetworkRate = "115200";

}  // namespace

void CallOverNetwork(Console& con, const Settings& settings, const DialingMapLine& line,
                     const std::string& number) {
  HidePointer(con);
  con.screen().Cls();
  DrawBox(con);
  PrintCentred(con, 2, kMessagePen,
               Left("Calling " + AddressText(line.target) + " over the network", 78));
  PrintCentred(con, 3, kMessagePen, "Press ALT-X to quit.");
  Locate(con, 5, 1);
  Color(con, kTextPen);
  NetworkModem modem(con.platform.Net(), con.platform.Time(), DialingMap{line}, kNetworkRate);
  Talk(con, settings, modem, number, ModemStart::DialAtOnce);
  HidePointer(con);
  con.screen().Cls();
  FlushKeys(con);
}

void DialNumber(Console& con, DialerState& dialer, const Settings& settings,
                const std::string& number) {
  HidePointer(con);
  con.screen().Cls();
  DrawBox(con);
  if (ShowOrAskPort(con, dialer)) {
    const std::string baud = AskBaud(con);
    AskPrefix(con, dialer);
    const std::string dialled = dialer.dial_prefix + number;
    if (dialled.size() >= kShortestNumber) PlaceCall(con, dialer, settings, dialled, baud);
  }
  HidePointer(con);
  con.screen().Cls();
  FlushKeys(con);
}

}  // namespace quelt
