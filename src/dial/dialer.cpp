#include "dial/dialer.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/line_editor.h"
#include "core/pens.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "dial/bell_pacer.h"
#include "dial/call_console.h"
#include "dial/dialing_map.h"
#include "dial/file_transfer.h"
#include "dial/hayes_session.h"
#include "dial/modem_questions.h"
#include "dial/network_modem.h"
#include "dial/zmodem_detect.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr std::size_t kPrefixSize = 50;
constexpr std::size_t kShortestNumber = 7;
constexpr double kLowestBaud = 150;
constexpr double kHighestBaud = 32762;
constexpr Colour kMessagePen = Colour::Dos(12, 0);  // the two rows inside the box

void DrawBox(Console& p) {
  const std::string bar(78, '\xCD');
  const std::string inside(78, ' ');
  Color(p, kTextPen);
  Locate(p, 1, 1);
  Print(p, "\xC9" + bar + "\xBB");
  for (int row = 2; row <= 3; ++row) {
    Locate(p, row, 1);
    Print(p, "\xBA" + inside + "\xBA");
  }
  Locate(p, 4, 1);
  Print(p, "\xC8" + bar + "\xBC");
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
bool ConfirmModem(Console& p) {
  {
    const HiddenPointer hidden(p, PointerAfter::Shown);
    PrintCentred(p, 2, kMessagePen, "This Dialer requires a modem on COM 1 or 2 to work.");
    PrintCentred(p, kAbortRow, kMessagePen, kAbortText);
  }
  FlushKeys(p);
  for (;;) {
    const InputEvent event = WaitEvent(p, kConfirmAreas);
    if (event.IsKey()) return event.key != Key::Of(key::kEscape);
    if (event.IsClick()) return true;
  }
}

// Keys typed before the question are not its answer.
void DrawPortQuestion(Console& p) {
  const HiddenPointer hidden(p, PointerAfter::Shown);
  Locate(p, 5, 1);
  Print(p, "COM Port (1,2 only)? ");
  FlushKeys(p);
}

// 1 or 2, or 0 for Escape.
int AskPort(Console& p) {
  DrawPortQuestion(p);
  for (;;) {
    const InputEvent event = WaitEvent(p, kPortAreas);
    if (event.IsKey(Key::Of(key::kEscape))) return 0;
    if (event.IsKey(Key::Of('1')) || event.IsKey(Key::Of('2'))) {
      HidePointer(p);
      PrintLine(p, DosText(event.key));
      return event.key.Char() - '0';
    }
  }
}

// False when the user gave up at the first-use questions.
bool ShowOrAskPort(Console& p, DialerState& dialer) {
  if (dialer.dial_port > 0) {
    PrintCentred(p, 2, kMessagePen, "Dialer is set for COM" + NumberText(dialer.dial_port));
    PrintCentred(p, 3, kMessagePen, "Dialing prefix is " + dialer.dial_prefix);
    return true;
  }
  if (!ConfirmModem(p)) return false;
  const int port = AskPort(p);
  if (port == 0) return false;
  dialer.dial_port = port;
  return true;
}

void ClearRow(Console& p, int row) {
  Color(p, kTextPen);
  Locate(p, row, 1);
  ClearToEndOfLine(p);
  Locate(p, row, 1);
}

// The rate as typed: the port is opened with the text, not its number.
std::string AskBaud(Console& p) {
  for (;;) {
    ClearRow(p, 6);
    std::string typed = LineInput(p, "Baud Rate (150-32762)");
    const double rate = Val(typed);
    if (rate >= kLowestBaud && rate <= kHighestBaud) return typed;
  }
}

// Blanks are dropped and extended keys ignored: neither belongs in a dial string.
constexpr LineRules kPrefixLine{kPrefixSize, [](char c) { return c != ' '; }, false};

void AskPrefix(Console& p, DialerState& dialer) {
  ClearRow(p, 7);
  Print(p, "Dialing Prefix (if any), e.g. '*67,'? ");
  FlushKeys(p);
  const std::string prefix = EditLine(p, kPrefixLine);
  if (!prefix.empty()) dialer.dial_prefix = prefix;
}

// The board's bytes are drawn by the program's own terminal; what it must answer (the cursor
// report) goes to the modem ahead of the key typed meanwhile. False when the modem can no longer be
// written to.
bool Deliver(Console& p, const CallOutput& out, SerialLink& link, CallConsole& con,
             BellPacer& bells) {
  const TerminalEffects effects = con.Feed(out.to_console);
  if (effects.bells > 0 && bells.Ring(p.platform.Time().SecondsSinceMidnight()))
    p.platform.Sound().Beep();
  const std::string to_modem = effects.reply + out.to_modem;
  return to_modem.empty() || link.Write(to_modem);
}

// Once the modem echoed the dial, what reaches the console comes from the line, as the board
// (or its modem) sent it; before, the console shows the dialer's own words.
bool FromTheLine(const HayesSession& call) {
  return call.Phase() == CallPhase::Talking || call.Phase() == CallPhase::Ended;
}

// Bytes that may begin a ZMODEM request wait this long for the rest of it.
constexpr double kHeldSeconds = 0.2;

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

void Talk(Console& p, const Settings& settings, SerialLink& link, const std::string& number) {
  Clock& clock = p.platform.Time();
  CallConsole con(p.screen(), clock, settings.work_dir);
  BellPacer bells;
  HayesSession call(number, clock.SecondsSinceMidnight());
  if (!Deliver(p, call.Start(), link, con, bells)) return;
  ZmodemDetector zmodem;
  std::string after_transfer;  // the board's words past a transfer's end, as if they came now
  for (;;) {
    const std::optional<Key> key = con.TakeKey(NextKeyEvent(p));  // the call's own keys stay here
    if (call.Phase() == CallPhase::Talking && key && IsTransferKey(*key)) {
      after_transfer = TransferOnKey(p, link, *key);
      continue;
    }
    CallOutput out = call.Turn(clock.SecondsSinceMidnight(),
                               std::exchange(after_transfer, {}) + link.Read(), key);
    std::string from_header;
    if (call.Phase() == CallPhase::Talking) StartOfDownload(zmodem, out, from_header);
    if (FromTheLine(call)) con.Capture(out.to_console);
    if (!Deliver(p, out, link, con, bells) || call.Over()) return;
    if (link.TakeCarrierLoss()) con.CarrierLost();
    if (!ServeModemQuestions(p, link, [&con](std::string_view words) { con.Feed(words); })) return;
    if (!from_header.empty()) after_transfer = ReceiveStartedDownload(p, link, from_header);
    if (!after_transfer.empty()) continue;
    // The pause after the reset runs on the clock; from the dial on, the user may act.
    if (call.Phase() == CallPhase::Settling) {
      clock.Idle();
    } else {
      const double now = clock.SecondsSinceMidnight();
      const double held = zmodem.Holding() ? kHeldSeconds : Wake::kNoTimer;
      AwaitInput(p, link.NextWake()
                        .DueWithin(call.SecondsToTimer(now))
                        .DueWithin(con.SecondsToTimer())
                        .DueWithin(held));
    }
  }
}

// A port set to "telnet" has the program's own modem on the network in place of a device.
PortOpening OpenModem(Console& p, const DialerState& dialer, const Settings& settings,
                      const std::string& baud) {
  SerialPorts& ports = p.platform.Serial();
  if (!ports.OnNetwork(dialer.dial_port)) return ports.Open(dialer.dial_port, baud);
  return {std::make_unique<NetworkModem>(p.platform.Net(), p.platform.Time(),
                                         LoadDialingMap(settings), baud),
          {}};
}

void PlaceCall(Console& p, const DialerState& dialer, const Settings& settings,
               const std::string& number, const std::string& baud) {
  const PortOpening opened = OpenModem(p, dialer, settings, baud);
  if (!opened.link) {
    ShowNotice(p, opened.failure);
    return;
  }
  PrintLine(p, "Hayes modem is required.  Press ALT-X to quit.");
  Talk(p, settings, *opened.link, number);
}

}  // namespace

void DialNumber(Console& p, DialerState& dialer, const Settings& settings,
                const std::string& number) {
  HidePointer(p);
  p.screen().Cls();
  DrawBox(p);
  if (ShowOrAskPort(p, dialer)) {
    const std::string baud = AskBaud(p);
    AskPrefix(p, dialer);
    const std::string dialled = dialer.dial_prefix + number;
    if (dialled.size() >= kShortestNumber) PlaceCall(p, dialer, settings, dialled, baud);
  }
  HidePointer(p);
  p.screen().Cls();
  FlushKeys(p);
}

}  // namespace quelt
