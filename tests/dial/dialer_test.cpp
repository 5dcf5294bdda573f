#include "dial/dialer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/program_exit.h"
#include "platform/key_codes.h"
#include "platform/piped_child.h"
#include "support/case_name.h"
#include "support/console_fixture.h"
#include "support/fake_network.h"

namespace quelt {
namespace {

using namespace std::string_literals;

constexpr Key kAltX = Key::Extended(key::Scan::AltX);
constexpr Key kBackspace = Key::Of(key::kBackspace);
constexpr Key kEscape = Key::Of(key::kEscape);

// A row as its CP437 bytes, so that columns are byte offsets.
std::string Cp437Row(const CellBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(screen.At(row, col).ch);
  return text;
}

// A modem that echoes what it is sent and, once dialled, connects to a board that greets.
struct FakeModem {
  bool echoes = true;
  bool writable = true;
  std::string received;
  std::string waiting;  // not yet read by the dialer
  std::string baud;     // as the dialer opened the port
  int links_open = 0;
  std::string answer = "\r\nCONNECT 2400\r\n\x1b[1;33mWelcome \xB0\xDB";  // to the dial
  const CellBuffer* screen = nullptr;
  std::vector<std::string> screen_at_call;  // rows 1..25 as CP437, when the modem was reset
  CellBuffer screen_at_end;                 // when the call hung up
  Wake wake;                                // what the line says to wait on
  std::deque<std::string> reads;            // one a read once `waiting` is empty
  bool hangs_up = false;                    // the board, once the reads are used up
  bool stalled = false;                     // the board takes nothing: all written waits
  std::size_t unsent = 0;
  std::optional<std::size_t> dropped_at;  // of received, when the unsent bytes were dropped
};

class FakeLink final : public SerialLink {
 public:
  explicit FakeLink(FakeModem& modem) : modem_(modem) { ++modem_.links_open; }
  ~FakeLink() override {
    --modem_.links_open;
    if (modem_.screen != nullptr) modem_.screen_at_end = *modem_.screen;
  }
  std::string Read() override {
    if (modem_.waiting.empty() && modem_.reads.empty() && std::exchange(modem_.hangs_up, false)) {
      carrier_lost_ = true;
      modem_.waiting = "\r\nNO CARRIER\r\n";
      return {};
    }
    if (!modem_.waiting.empty() || modem_.reads.empty()) return std::exchange(modem_.waiting, {});
    std::string read = std::move(modem_.reads.front());
    modem_.reads.pop_front();
    return read;
  }
  Wake NextWake() override { return modem_.wake; }
  bool TakeCarrierLoss() override { return std::exchange(carrier_lost_, false); }
  std::size_t Unsent() override { return modem_.unsent; }
  void DropUnsent() override {
    modem_.dropped_at = modem_.received.size();
    modem_.unsent = 0;
  }
  bool Write(std::string_view bytes) override {
    if (std::exchange(first_write_, false)) {
      for (int row = 1; row <= kScreenRows; ++row)
        modem_.screen_at_call.push_back(Cp437Row(*modem_.screen, row));
    }
    if (!modem_.writable) return false;
    modem_.received += bytes;
    if (modem_.stalled) modem_.unsent += bytes.size();
    if (modem_.echoes) modem_.waiting += bytes;
    if (bytes.starts_with("ATDT")) modem_.waiting += modem_.answer;
    return true;
  }

 private:
  FakeModem& modem_;
  bool first_write_ = true;
  bool carrier_lost_ = false;
};

struct DialerTest : ::testing::Test {
  DialerTest() {
    t.platform.on_open_serial = [this](int, std::string_view baud) {
      modem.baud = baud;
      modem.screen = &t.platform.Screen();
      // Without this a second call would append its 25 rows, and AtCall would go on showing the
      // first call.
      modem.screen_at_call.clear();
      return PortOpening{std::make_unique<FakeLink>(modem), {}};
    };
  }
  // A second call: the port is known, so the baud question comes first.
  void Known(int port, std::string prefix = "") {
    dialer.dial_port = port;
    dialer.dial_prefix = std::move(prefix);
  }
  std::string Row(int row) const { return Cp437Row(t.platform.Screen(), row); }
  std::string AtCall(int row) const {
    return modem.screen_at_call.at(static_cast<std::size_t>(row - 1));
  }
  std::string AtEnd(int row) const { return Cp437Row(modem.screen_at_end, row); }

  test::ConsoleFixture t;
  DialerState dialer;
  HeadlessPlatform& platform = t.platform;
  FakeModem modem;
};

// An lrzsz program of a transfer in the call: it ends once it was given the session's end, or,
// as rz awaiting "OO", says `answer` once given the board's ZFIN, and again once its input is
// closed, then ends; a signal ends it too. Else it says `output` each read, and `errors` once.
struct FakeTransfer {
  std::string session_end;
  int status = 0;
  std::string given;
  std::vector<std::string> argv;
  std::string answer;
  bool input_closed = false;
  std::string output;
  std::string errors;
  int starts = 0;
};

FakeTransfer Ending(std::string session_end, int status) {
  FakeTransfer transfer;
  transfer.session_end = std::move(session_end);
  transfer.status = status;
  return transfer;
}

class FakeChild final : public PipedChild {
 public:
  explicit FakeChild(FakeTransfer& transfer) : transfer_(transfer) {}
  std::string Read() override {
    if (transfer_.answer.empty()) return transfer_.output;
    if (!answered_ && transfer_.given.find(kBoardsZfin) != std::string::npos) {
      answered_ = true;
      return transfer_.answer;
    }
    if (!transfer_.input_closed || said_again_) return {};
    said_again_ = true;
    return transfer_.answer;
  }
  std::string ReadErrors() override { return std::exchange(transfer_.errors, {}); }
  bool Write(std::string_view bytes) override {
    transfer_.given += bytes;
    return true;
  }
  void CloseInput() override { transfer_.input_closed = true; }
  void Stop() override { signalled_ = true; }
  void Kill() override { signalled_ = true; }
  std::optional<int> Ended() override {
    if (signalled_) return 128 + 15;
    if (said_again_) return transfer_.status;
    if (transfer_.given.find(transfer_.session_end) == std::string::npos) return std::nullopt;
    return transfer_.status;
  }
  Wake NextWake(const Wake& also, bool) override { return also; }

 private:
  static constexpr std::string_view kBoardsZfin =
      "**\x18"
      "B0800000000022d\r\x8a";
  FakeTransfer& transfer_;
  bool answered_ = false;
  bool said_again_ = false;
  bool signalled_ = false;
};

// Lays the text over 80 blanks from offset 39 minus half its length: 22 characters start at offset
// 28, which is column 29. The text must fit in the row.
std::string Centred(std::string_view text) {
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(39 - static_cast<int>(text.size()) / 2), text.size(), text);
  return row;
}

TEST_F(DialerTest, FirstUseDrawsTheBoxAndTheWarning) {
  // With no key scripted the dialer stops at its first question by this exception, and the screen
  // stays as it was drawn.
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
  EXPECT_EQ(Row(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(Row(2).front(), '\xBA');
  EXPECT_EQ(Row(3).back(), '\xBA');
  EXPECT_EQ(Row(4), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(t.Row(1).substr(0, 3), "╔");
  EXPECT_EQ(t.ColourAt(1, 1).fg, 15);
  // 51 characters centred by the rule of Centred: 39 - 25 = offset 14.
  EXPECT_EQ(Row(2).substr(14, 51), "This Dialer requires a modem on COM 1 or 2 to work.");
  EXPECT_EQ(Row(3).substr(14, 51), "Press Escape to abort or Any other key to continue.");
  EXPECT_EQ(t.ColourAt(3, 15).fg, 12);
  EXPECT_TRUE(platform.pointer_shown);
}

TEST_F(DialerTest, AnyKeyAtTheWarningAsksForThePort) {
  platform.Type("x");
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
  EXPECT_EQ(Row(5).substr(0, 21), "COM Port (1,2 only)? ");
  EXPECT_EQ(Row(6).substr(0, 10), std::string(10, ' '));
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

struct FirstUseCase {
  const char* name;
  std::function<void(HeadlessPlatform&)> script;
  int port;  // 0: the dialer ended before the baud question
};

class DialerFirstUse : public DialerTest, public ::testing::WithParamInterface<FirstUseCase> {};

TEST_P(DialerFirstUse, QuestionsAnswerWithKeysAndClicks) {
  // The keys are queued beforehand, because DialNumber does not return until the dialer is done or
  // the script runs dry.
  GetParam().script(platform);
  if (GetParam().port == 0) {
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_TRUE(platform.serial_opens.empty());
    EXPECT_EQ(Row(1), std::string(80, ' '));
  } else {
    // The baud question waits: the port is set by then.
    EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
    // The digits of the prompt can be clicked: 1 stands at column 11, 2 at column 13, and the
    // comma between them does nothing. In "x307a1" the x answers the warning, 3, 0, 7 and a are
    // passed over and 1 is the port.
    EXPECT_EQ(Row(5).substr(0, 22), "COM Port (1,2 only)? " + std::to_string(GetParam().port));
    EXPECT_EQ(Row(6).substr(0, 23), "Baud Rate (150-32762)? ");
  }
  EXPECT_EQ(dialer.dial_port, GetParam().port);
}

// The "E" of "Escape" on row 3 sits at column 21.
INSTANTIATE_TEST_SUITE_P(
    Dialer, DialerFirstUse,
    ::testing::Values(
        FirstUseCase{"EscapeAtTheWarning", [](HeadlessPlatform& h) { h.Press(kEscape); }, 0},
        FirstUseCase{"ClickOnEscapeAtTheWarning", [](HeadlessPlatform& h) { h.Click(3, 21); }, 0},
        FirstUseCase{"EscapeAtThePort", [](HeadlessPlatform& h) { h.Type("x").Press(kEscape); }, 0},
        FirstUseCase{"ClickOnEscapeAtThePort",
                     [](HeadlessPlatform& h) { h.Type("x").Click(3, 21, 2); }, 0},
        FirstUseCase{"KeyTwo", [](HeadlessPlatform& h) { h.Type("x2"); }, 2},
        FirstUseCase{"OtherKeysAreIgnored", [](HeadlessPlatform& h) { h.Type("x307a1"); }, 1},
        FirstUseCase{"ClickElsewhereContinuesThenClickOnOne",
                     [](HeadlessPlatform& h) { h.Click(3, 22).Click(5, 11); }, 1},
        FirstUseCase{"ClickOnTwo", [](HeadlessPlatform& h) { h.Type("x").Click(5, 13); }, 2},
        FirstUseCase{
            "ClicksBesideTheDigitsAreIgnored",
            [](HeadlessPlatform& h) { h.Type("x").Click(5, 12).Click(5, 10).Click(5, 13); }, 2}),
    CaseName<FirstUseCase>);

TEST_F(DialerTest, ASecondCallShowsPortAndPrefixAndAsksTheRate) {
  Known(2, "*70,");
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
  // Centred fills 80 columns; its first and last give way to the sides of the box.
  EXPECT_EQ(Row(2), "\xBA" + Centred("Dialer is set for COM2").substr(1, 78) + "\xBA");
  EXPECT_EQ(Row(3), "\xBA" + Centred("Dialing prefix is *70,").substr(1, 78) + "\xBA");
  // The port question's row stays blank, because the port is known.
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(Row(6).substr(0, 23), "Baud Rate (150-32762)? ");
  EXPECT_EQ(t.ColourAt(6, 1).fg, 15);
  EXPECT_EQ(t.ColourAt(6, 1).bg, 0);
}

struct BaudCase {
  const char* typed;
  // The port gets the text as typed: "2400x" passes the range check by its leading number and is
  // handed over with the x.
  const char* opened_with;
};

class DialerBaud : public DialerTest, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(DialerBaud, RatesOutOfRangeAreAskedAgain) {
  Known(1);
  // The extra CR answers the prefix question with nothing.
  platform.Type(GetParam().typed).Type("\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.baud, GetParam().opened_with);
  // The prompt takes 23 columns, so the accepted rate is padded to the remaining 57; no trace of a
  // refused rate may be left behind it.
  EXPECT_EQ(AtCall(6), "Baud Rate (150-32762)? " + std::string(GetParam().opened_with) +
                           std::string(57 - std::string(GetParam().opened_with).size(), ' '));
}

// 149 and 32763 lie one step outside the range. An empty line and abc are refused as well, and in
// "24\b\b9600\b0" the backspaces leave 9600.
INSTANTIATE_TEST_SUITE_P(Dialer, DialerBaud,
                         ::testing::Values(BaudCase{"149\r150\r", "150"},
                                           BaudCase{"32763\r32762\r", "32762"},
                                           BaudCase{"100\r40000\r\rabc\r2400\r", "2400"},
                                           BaudCase{"24\b\b9600\b0\r", "9600"},
                                           BaudCase{"2400x\r", "2400x"}),
                         test::NamedBy<BaudCase>([](const BaudCase& c) { return c.typed; }));

struct PrefixCase {
  const char* name;
  std::string old_prefix;
  std::string typed;
  std::string prefix;  // dial_prefix afterwards
};

class DialerPrefix : public DialerTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(DialerPrefix, PrefixRules) {
  Known(1, GetParam().old_prefix);
  platform.Type("2400\r").Type(GetParam().typed).Type("\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(dialer.dial_prefix, GetParam().prefix);
  // Skips the four bytes of the reset, ATZ and CR, and takes ATDT, the prefix, and the seven
  // digits with their CR.
  EXPECT_EQ(modem.received.substr(4, 4 + GetParam().prefix.size() + 8),
            "ATDT" + GetParam().prefix + "5551234\r");
}

// Blanks are taken out before the test for an empty answer, so three blanks keep the old prefix.
// Surplus backspaces do nothing: after "*67" five of them leave an empty line, and "1," starts it
// anew. Of 55 sevens 50 are kept.
INSTANTIATE_TEST_SUITE_P(
    Dialer, DialerPrefix,
    ::testing::Values(PrefixCase{"BlanksAreDropped", "", "* 67 , ", "*67,"},
                      PrefixCase{"EmptyKeepsTheOldOne", "9,", "", "9,"},
                      PrefixCase{"BlanksOnlyKeepTheOldOne", "9,", "   ", "9,"},
                      PrefixCase{"NewReplacesOld", "9,", "*70,", "*70,"},
                      PrefixCase{"BackspaceRemovesTheLast", "", "*67\b\b\b\b\b1,", "1,"},
                      PrefixCase{"FiftyAtMost", "", std::string(55, '7'), std::string(50, '7')}),
    CaseName<PrefixCase>);

TEST_F(DialerTest, ExtendedKeysAreNoPartOfAPrefix) {
  Known(1);
  platform.Type("2400\r9").Press(Key::Extended(key::Scan::F2)).Type(",\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(dialer.dial_prefix, "9,");
}

TEST_F(DialerTest, APrefixBeyondTheRowWrapsAndRubsOutBackAcrossIt) {
  Known(1);
  // The prompt takes 38 columns: the 43rd digit starts row 8.
  platform.Type("2400\r").Type(std::string(43, '1')).Type("\b\b").Type("\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(dialer.dial_prefix, std::string(41, '1'));
  // The prompt's 38 columns leave room for 42 digits. The 43rd wraps to row 8, two backspaces take
  // it and the 42nd away, and 41 digits and a blank remain; row 8 must be clear again for the
  // modem's line.
  EXPECT_EQ(AtCall(7).substr(38), std::string(41, '1') + " ");
  EXPECT_EQ(AtCall(8).substr(0, 47), "Hayes modem is required.  Press ALT-X to quit. ");
}

TEST_F(DialerTest, ASixCharacterNumberIsNotDialled) {
  Known(1);
  platform.Type("2400\r\r");
  // A short number ends the call quietly after the prefix question, before the port is opened.
  DialNumber(t.console, dialer, t.settings, "555123");
  EXPECT_TRUE(platform.serial_opens.empty());
  EXPECT_EQ(platform.suspends, 0);
  EXPECT_EQ(Row(6), std::string(80, ' '));
}

TEST_F(DialerTest, SixCharactersAndAPrefixAreDialled) {
  Known(1);
  platform.Type("2400\r9\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "555123");
  EXPECT_EQ(platform.serial_opens, std::vector<int>{1});
  // The same six characters go out once a prefix stands before them: 9 and 555123 make seven.
  EXPECT_NE(modem.received.find("ATDT9555123\r"), std::string::npos);
}

TEST_F(DialerTest, AFirstCallDialsAndRelaysUntilAltX) {
  platform.Type("x1").Type("2400\r*67,\r");
  platform.Type("ab").Press(kBackspace).Press(Key::Extended(key::Scan::F2)).Type("\r");
  platform.Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");

  EXPECT_EQ(platform.serial_opens, std::vector<int>{1});
  EXPECT_EQ(modem.baud, "2400");
  // The length is given because the text holds NULs: 4 bytes of reset, 16 of dialling, then ab, a
  // backspace sent as BS, blank, BS, F2 as NUL and <, CR, and Alt-X as NUL and -, 30 in all.
  EXPECT_EQ(modem.received, std::string("ATZ\rATDT*67,5551234\rab\b \b\0<\r\0-", 30));
  EXPECT_EQ(AtCall(5).substr(0, 22), "COM Port (1,2 only)? 1");
  EXPECT_EQ(AtCall(7).substr(0, 43), "Dialing Prefix (if any), e.g. '*67,'? *67, ");
  EXPECT_EQ(AtCall(8).substr(0, 46), "Hayes modem is required.  Press ALT-X to quit.");
  // The board is drawn by the program itself, below the questions, in the colours it asks.
  EXPECT_EQ(AtEnd(8).substr(0, 46), "Hayes modem is required.  Press ALT-X to quit.");
  EXPECT_EQ(AtEnd(9), std::string(80, ' '));
  EXPECT_EQ(AtEnd(10).substr(0, 25), "Initializing the modem.. ");
  EXPECT_EQ(modem.screen_at_end.At(10, 1).colour, (Colour{15, 0, false}));
  EXPECT_EQ(AtEnd(11).substr(0, 20), "Dialing *67,5551234 ");
  EXPECT_EQ(AtEnd(12), std::string(80, ' '));
  EXPECT_EQ(AtEnd(13).substr(0, 13), "CONNECT 2400 ");
  // Column 11 holds the a; the b in column 12 was rubbed out by the echoed backspace, the NUL of
  // F2 put a blank there and < follows in column 13.
  EXPECT_EQ(AtEnd(14).substr(0, 13),
            "Welcome \xB0\xDB"
            "a <");  // the echo of F2's NUL is a blank
  EXPECT_EQ(modem.screen_at_end.At(14, 1).colour, (Colour{14, 0, false}));
  // The board's bytes reach the user only as cells of the program's screen, not written straight
  // to the console.
  EXPECT_EQ(platform.console_bytes, "");
  EXPECT_EQ(platform.suspends, 0);
  EXPECT_EQ(modem.links_open, 0);
  EXPECT_EQ(dialer.dial_port, 1);
  EXPECT_EQ(dialer.dial_prefix, "*67,");
  EXPECT_EQ(Row(8), std::string(80, ' '));
  EXPECT_FALSE(platform.pointer_shown);

  // The next call remembers port and prefix.
  platform.Type("1200\r\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5559876");
  EXPECT_EQ(platform.serial_opens, (std::vector<int>{1, 1}));
  EXPECT_EQ(modem.baud, "1200");
  EXPECT_EQ(AtCall(2), "\xBA" + Centred("Dialer is set for COM1").substr(1, 78) + "\xBA");
  EXPECT_EQ(AtCall(3), "\xBA" + Centred("Dialing prefix is *67,").substr(1, 78) + "\xBA");
  EXPECT_EQ(AtCall(5), std::string(80, ' '));
  // The received bytes still include the first call, so the second number is searched for rather
  // than compared.
  EXPECT_NE(modem.received.find("ATDT*67,5559876\r"), std::string::npos);
}

TEST_F(DialerTest, TheTerminalAnswersACursorRequestAndDropsWhatWouldReachTheUsersTerminal) {
  Known(1);
  // A window title, a clipboard write, a switch of screens, a bell, a cursor move and a cursor
  // request, then two letters of text. Only the last four have an effect.
  modem.answer =
      "\r\nCONNECT 2400\r\n\x1b]0;pwned\a\x1b]52;c;ZWNobw==\x1b\\\x1b[?1049h\a"
      "\x1b[20;30H\x1b[6nok";
  platform.Type("2400\r\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\r\x1b[20;30R" + DosText(kAltX));
  EXPECT_EQ(AtEnd(20), std::string(29, ' ') + "ok" + std::string(49, ' '));
  EXPECT_EQ(AtEnd(13).substr(0, 13), "CONNECT 2400 ");
  EXPECT_EQ(AtEnd(14), std::string(80, ' '));
  // The BEL that closes the title is swallowed with it, so just the free one beeps.
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(platform.console_bytes, "");
}

// The call waits for the line, and before the echo also for its time limit, instead of
// looking every few milliseconds.
TEST_F(DialerTest, ACallWaitsOnTheLineAndTheEchosTimeLimit) {
  struct Case {
    bool echoes;
    double timer_seconds;
  };
  for (const Case& c : {Case{false, 60.0}, Case{true, Wake::kNoTimer}}) {
    Known(1);
    modem.echoes = c.echoes;
    // 42 is a mark: finding it in last_wake shows that the line's own wake was passed on to the
    // platform.
    modem.wake = Wake{Wake::kNoTimer, 42};
    platform.Type("2400\r\r").Type("a");  // the key goes with the first wait of the call
    EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
    EXPECT_EQ(platform.last_wake.descriptor, 42) << c.echoes;
    // The tolerance allows for what the clock moved on between the dial and the wait.
    EXPECT_NEAR(platform.last_wake.timer_seconds, c.timer_seconds, 0.05) << c.echoes;
  }
}

TEST_F(DialerTest, AltXEndsAWaitForAnEchoThatNeverComes) {
  Known(1);
  modem.echoes = false;
  platform.Type("2400\r\r").Type("ab").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  // The keys a and b are missing: nothing typed goes out before the echo, but Alt-X is still
  // heard.
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\r");
  EXPECT_EQ(modem.links_open, 0);
  EXPECT_EQ(Row(1), std::string(80, ' '));
}

TEST_F(DialerTest, ASilentModemIsGivenUpAfterAMinute) {
  Known(1);
  modem.echoes = false;
  // Keys keep the headless clock running; they are not sent before the echo.
  platform.Type("2400\r\r").Type(std::string(7000, 'z'));
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\r");
  EXPECT_EQ(modem.links_open, 0);
  // Keys are left over, so the time limit ended the call and not the end of the script.
  EXPECT_FALSE(platform.ScriptDone());
}

// The reason stays on the bottom rows until a key; then the call is over.
TEST_F(DialerTest, APortThatCannotBeOpenedSaysWhyUntilAKey) {
  Known(2);
  const std::string why =
      "COM2 (/dev/ttyS1): permission denied -- see the README on the dialout group";
  platform.on_open_serial = [&](int, std::string_view) { return PortOpening{nullptr, why}; };
  platform.Type("2400\r\r");
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"),
               ScriptExhausted);  // waiting for the key
  EXPECT_EQ(platform.serial_opens, std::vector<int>{2});
  std::string said = why + " -- press a key";  // longer than a row: it runs on to row 25
  said.resize(2 * 80, ' ');
  // The message is 75 characters and the hint 15, so 80 go on row 24 and 10 on row 25; both rows
  // are compared as one text of 160.
  EXPECT_EQ(Row(24) + Row(25), said);
  EXPECT_EQ(t.platform.Screen().At(24, 1).colour, Colour::Dos(14, 0));
  EXPECT_EQ(Row(8), std::string(80, ' '));  // no "Hayes modem is required."

  test::ConsoleFixture u;
  DialerState second_dialer;
  second_dialer.dial_port = 1;
  // This console plays the failure to its end: x is the key the message waits for.
  u.platform.Type("2400\r\rx");
  DialNumber(u.console, second_dialer, u.settings, "5551234");
  EXPECT_TRUE(u.platform.ScriptDone());
  EXPECT_EQ(u.platform.suspends, 0);
  EXPECT_EQ(u.platform.console_bytes, "");
  EXPECT_EQ(u.Row(24), std::string(80, ' '));  // gone with the dial screen
}

TEST_F(DialerTest, AModemThatTakesNothingEndsTheCall) {
  Known(1);
  modem.writable = false;
  platform.Type("2400\r\r");
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.links_open, 0);
  // The copy shows the moment of the refused write: the first line is up, and no dialling line has
  // followed it.
  EXPECT_EQ(AtCall(10).substr(0, 25), "Initializing the modem.. ");
  EXPECT_EQ(AtCall(11), std::string(80, ' '));
}

TEST_F(DialerTest, F1DuringACallEndsTheProgramAndHangsUp) {
  Known(1);
  platform.Type("2400\r\r")
      .Type("a")
      .Press(Key::Extended(key::Scan::F1))
      .Type("x");  // x ends the credits
  t.CreditsWaitForAKey();
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ProgramExit);
  // ProgramExit passes through DialNumber, and the link is destroyed on the way out, which hangs
  // up.
  EXPECT_EQ(modem.links_open, 0);
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\ra");
}

// The call's own keys: the board sees none of them, nor any key while the history is shown.
TEST_F(DialerTest, AltBShowsTheLinesThatLeftTheTopUntilEscape) {
  Known(1);
  modem.answer = "\r\nCONNECT 2400\r\n";
  for (int n = 1; n <= 40; ++n) modem.answer += "line " + std::to_string(n) + "\r\n";
  platform.Type("2400\r\r").Press(Key::Extended(key::Scan::AltB));
  platform.Press(Key::Extended(key::Scan::Home)).Type("a").Press(kAltX);
  // Home, a and Alt-X all go to the history, so the call is still open when the script ends.
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
  EXPECT_EQ(Row(1), "\xC9" + std::string(78, '\xCD') + "\xBB");  // the dialer's box went first
  EXPECT_EQ(Row(8).substr(0, 24), "Hayes modem is required.");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\r");

  modem.received.clear();
  platform.Type("2400\r\r").Press(Key::Extended(key::Scan::AltB));
  platform.Press(Key::Extended(key::Scan::End)).Press(kEscape).Type("b").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\rb" + DosText(kAltX));
  EXPECT_EQ(AtEnd(24).substr(0, 8), "line 40 ");
}

TEST_F(DialerTest, AltLCapturesWhatTheLineSendsIntoANewFile) {
  Known(1);
  const Key alt_l = Key::Extended(key::Scan::AltL);
  platform.Type("2400\r\r").Press(alt_l).Type("xy").Press(alt_l).Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\rxy" + DosText(kAltX));
  // From the end of the dial's echo to the echo of the last key before the second ALT-L.
  EXPECT_EQ(t.dir.Read("quelt-20261223-100003.ans"), "\r" + modem.answer + "x");
}

// COM1 set to "telnet": the program's own modem dials through the dialing map.
struct NetworkDialerTest : DialerTest {
  NetworkDialerTest() {
    platform.network_ports = {1};
    platform.on_connect = [this](const std::string& host, std::uint16_t port) {
      return network.Connect(host, port);
    };
    // A comment and a line that is no entry stand round the one that counts, to show they are
    // passed over. The tests dial 555-1234 without the area code and still find it.
    t.dir.Write("quelt.tel", "; boards of today\n303-555-1234 bbs.example.org:2323\nbad line\n");
    Known(1);
  }
  // The screen of a call the script left running: it is not cleared.
  void CallUntilTheScriptEnds(std::string_view number) {
    EXPECT_THROW(DialNumber(t.console, dialer, t.settings, std::string(number)), ScriptExhausted);
  }
  test::FakeNetwork network;
  test::FakeBoard& board = *network.board;
};

TEST_F(NetworkDialerTest, AMappedNumberConnectsAndTheBoardIsDrawn) {
  board.state = NetState::Open;
  board.to_send = "\x1b[1;32mHello from the board\x1b[6n";
  platform.Type("2400\r\r").Type("hi");
  CallUntilTheScriptEnds("555-1234");
  EXPECT_TRUE(platform.serial_opens.empty());
  EXPECT_EQ(platform.connects, std::vector<std::string>{"bbs.example.org:2323"});
  EXPECT_EQ(Row(11).substr(0, 17), "Dialing 555-1234 ");
  EXPECT_EQ(Row(13).substr(0, 13), "CONNECT 2400 ");
  EXPECT_EQ(Row(14).substr(0, 21), "Hello from the board ");
  EXPECT_EQ(t.ColourAt(14, 1).fg, 10);
  // The greeting's 20 characters leave the cursor in column 21 of row 14; the answer to its
  // request goes out ahead of the keys.
  EXPECT_NE(board.received.find("\x1b[14;21Rhi"), std::string::npos);
}

TEST_F(NetworkDialerTest, AltXHangsUpAndReturns) {
  board.state = NetState::Open;
  platform.Type("2400\r\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "555-1234");
  EXPECT_TRUE(board.closed_by_modem);
  EXPECT_EQ(Row(1), std::string(80, ' '));
}

TEST_F(NetworkDialerTest, LeavingTheProgramDuringACallHangsUp) {
  board.state = NetState::Open;
  platform.Type("2400\r\r").Type("a").Press(Key::Extended(key::Scan::F1)).Type("x");
  t.CreditsWaitForAKey();  // x ends them
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "555-1234"), ProgramExit);
  // The exception skips the normal end of the call, and the board's connection is closed all the
  // same.
  EXPECT_TRUE(board.closed_by_modem);
  EXPECT_NE(board.received.find("a"), std::string::npos);
}

struct FailedCallCase {
  const char* name;
  std::string number;
  NetState state;
  int keys;  // typed while the call is under way; each lets the clock run a little
  const char* result;
};

class NetworkDialerFails : public NetworkDialerTest,
                           public ::testing::WithParamInterface<FailedCallCase> {};

TEST_P(NetworkDialerFails, ShowsTheModemsResult) {
  board.state = GetParam().state;
  platform.Type("2400\r\r").Type(std::string(static_cast<std::size_t>(GetParam().keys), 'z'));
  CallUntilTheScriptEnds(GetParam().number);
  const std::string result = GetParam().result;
  EXPECT_EQ(Row(13), result + std::string(80 - result.size(), ' '));
  EXPECT_EQ(Row(12), std::string(80, ' '));  // the echo's CR, then the answer's CR LF
}

// An unmapped number fails though the board would be open. Connecting does not change, so that
// call runs into the modem's time limit, and 1100 keys carry the clock that far.
INSTANTIATE_TEST_SUITE_P(
    Dialer, NetworkDialerFails,
    ::testing::Values(FailedCallCase{"Unmapped", "555-9999", NetState::Open, 1, "NO CARRIER"},
                      FailedCallCase{"Refused", "555-1234", NetState::Refused, 1, "NO CARRIER"},
                      FailedCallCase{"TimedOut", "555-1234", NetState::Connecting, 1100,
                                     "NO ANSWER"}),
    CaseName<FailedCallCase>);

TEST_F(NetworkDialerTest, ANumberWithNoLineInTheMapSaysSoOnTheBottomRows) {
  platform.Type("2400\r\r").Type("z");  // z: the call loop's next turn
  CallUntilTheScriptEnds("555-9999");
  EXPECT_EQ(Row(13).substr(0, 11), "NO CARRIER ");
  EXPECT_EQ(t.platform.Screen().RowText(24).substr(0, 54),
            "the number 555-9999 is not in quelt.tel -- press a key");
  EXPECT_TRUE(platform.connects.empty());
}

// A line that says ssh: the secure shell's questions are asked on the call screen.
struct SshDialerTest : NetworkDialerTest {
  SshDialerTest() {
    platform.on_connect_ssh = [this](const SshLogin& login) { return network.ConnectSsh(login); };
    t.dir.Write("quelt.tel", "303-555-1234 bbs.example.org:2222 ssh\n");
    // The last field says whether the answer is shown as it is typed. The escape sequence in the
    // first question tests that the server's words are drawn and not obeyed.
    board.questions = {
        {LinkQuestion::Kind::YesNo,
         "The host key of bbs.example.org is not known.\nKey\x1b[2J?\n(Y/N)? ", true},
        {LinkQuestion::Kind::Line, "Password: ", false}};
  }
  std::string RowText(int row) const { return t.platform.Screen().RowText(row); }
};

TEST_F(SshDialerTest, TheHostKeyIsTakenOnYAndThePasswordIsNeverDrawn) {
  // In order: q comes too early, Y takes the host key, z comes too early, then s, e, a backspace
  // that removes the e, theta, cret and Enter.
  platform.Type("2400\r\r")
      .Type("qYz")
      .Type("se")
      .Press(kBackspace)
      .Type(
          "\xE9"
          "cret\r");  // CP437 theta
  CallUntilTheScriptEnds("555-1234");
  // The map gives no user name, so nothing stands before the @.
  EXPECT_EQ(platform.connects, std::vector<std::string>{"ssh @bbs.example.org:2222"});
  // Keys typed before a question (q, z) are no answer; the password goes in UTF-8.
  EXPECT_EQ(board.answers, (std::vector<std::string>{"Y",
                                                     "s\xCE\x98"
                                                     "cret"}));
  EXPECT_EQ(Row(12).substr(0, 40), "The host key of bbs.example.org is not k");
  EXPECT_EQ(Row(13).substr(0, 9), "Key?[2J? ");  // what the server says cannot move the terminal
  EXPECT_EQ(Row(14).substr(0, 9), "(Y/N)? Y ");
  EXPECT_EQ(Row(15), "Password: " + std::string(70, ' '));
  EXPECT_EQ(t.platform.Screen().Text().find("cret"), std::string::npos);
}

TEST_F(SshDialerTest, AnEchoedPromptShowsWhatIsTypedAndRubsOut) {
  board.questions = {{LinkQuestion::Kind::Line, "Welcome\nLogin: ", true}};
  platform.Type("2400\r\r").Type("gx").Press(kBackspace).Type("uest\r");
  CallUntilTheScriptEnds("555-1234");
  EXPECT_EQ(board.answers, std::vector<std::string>{"guest"});
  EXPECT_EQ(Row(12).substr(0, 8), "Welcome ");
  EXPECT_EQ(Row(13).substr(0, 13), "Login: guest ");
}

TEST_F(SshDialerTest, AFailureSaysWhyOnTheBottomRowsUntilAKey) {
  board.failure = "the host key of bbs.example.org was not taken";
  platform.Type("2400\r\r").Type("N").Type("z");  // z: the call loop's next turn
  CallUntilTheScriptEnds("555-1234");
  // The fake board records a refusal with this word, whether it came by N or by Alt-X.
  EXPECT_EQ(board.answers, std::vector<std::string>{"<refused>"});
  EXPECT_EQ(Row(14).substr(0, 9), "(Y/N)? N ");
  EXPECT_EQ(Row(16).substr(0, 11), "NO CARRIER ");
  EXPECT_EQ(RowText(24).substr(0, 60),
            "the host key of bbs.example.org was not taken -- press a key");
  EXPECT_EQ(t.ColourAt(24, 1).fg, 14);
}

TEST_F(SshDialerTest, TheCallScreenComesBackAfterTheKey) {
  board.questions.resize(1);
  board.failure = "the host key of bbs.example.org was not taken";
  // Escape refuses the host key, z gives the loop a turn, x puts the notice away, and the rest
  // goes to the modem, which is taking commands again and answers AT with OK.
  platform.Type("2400\r\r").Press(kEscape).Type("z").Type("x").Type("\rAT\rz");
  CallUntilTheScriptEnds("555-1234");
  EXPECT_EQ(Row(16).substr(0, 11), "NO CARRIER ");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(Row(17).substr(0, 3), "AT ");  // x went to the notice; the call goes on
  EXPECT_EQ(Row(18).substr(0, 3), "OK ");
}

TEST_F(SshDialerTest, AltXAtAQuestionRefusesAndEndsTheCall) {
  platform.Type("2400\r\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "555-1234");
  EXPECT_EQ(board.answers, std::vector<std::string>{"<refused>"});
  EXPECT_TRUE(board.closed_by_modem);
}

// The board's prompt in the read that ends a ZMODEM session is the call's, drawn once the box
// is gone: after a download the board's sz says "OO" past its ZFIN, after an upload its rz's ZFIN
// ends the session. The reads come as a board running lrzsz sends them, the end split or not.
// The click, which the call does not read, lets the board's answer come before the first key.
struct TransferInACall : DialerTest {
  TransferInACall() {
    modem.answer = "\r\nCONNECT 2400\r\nfiles> ";
    modem.wake = Wake{Wake::kNoTimer, 42};  // the line is up
    SetUpStart();
    setenv("QUELT_DOWNLOADS", (t.dir.path() / "downloads").c_str(), 1);
  }
  void SetUpStart() {
    platform.on_start = [this](const std::vector<std::string>& argv, const std::filesystem::path&) {
      transfer.argv = argv;
      ++transfer.starts;
      modem.reads = std::move(board_reads);
      return std::make_unique<FakeChild>(transfer);
    };
  }
  ~TransferInACall() override { unsetenv("QUELT_DOWNLOADS"); }

  FakeTransfer transfer;
  std::deque<std::string> board_reads;
};

// The literal is cut after \x18 because a hex escape runs on over every hex digit that follows,
// and B and 0 are such digits. It comes to 20 bytes, which the split cases cut at 9, and at 3 and
// 17.
const std::string kFin =
    "**\x18"
    "B0800000000022d\r\x8a";
const std::string kBoardPrompt = "\r\nfiles> ";
constexpr Key kAltD = Key::Extended(key::Scan::AltD);
constexpr Key kAltU = Key::Extended(key::Scan::AltU);

TEST_F(TransferInACall, TheBoardsPromptPastTheSessionsEndIsDrawnAfterTheBox) {
  const std::string file_data =
      "*\x18"
      "C\x0a\x00\x00\x00\x00\x98Oae**\x18X"s;
  const struct {
    const char* what;
    Key key;
    std::string session_end;
    std::deque<std::string> reads;
  } cases[] = {
      {"download, OO and the prompt in one read",
       kAltD,
       kFin + "OO",
       {file_data, kFin, "OO" + kBoardPrompt}},
      {"download, all in one read", kAltD, kFin + "OO", {file_data + kFin + "OO" + kBoardPrompt}},
      {"download, the ZFIN split",
       kAltD,
       kFin + "OO",
       {file_data + kFin.substr(0, 9), kFin.substr(9) + "O", "O" + kBoardPrompt}},
      {"upload, the ZFIN and the prompt in one read",
       kAltU,
       kFin,
       {"**\x18"
        "B0100000023be50\r\x8a\x11",
        kFin + kBoardPrompt}},
      {"upload, the ZFIN split",
       kAltU,
       kFin,
       {kFin.substr(0, 3), kFin.substr(3, 14), kFin.substr(17) + kBoardPrompt}},
  };
  const std::filesystem::path sent = t.dir.path() / "up.txt";
  std::ofstream(sent) << "hello";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    transfer = Ending(c.session_end, 0);
    std::string session;
    for (const std::string& read : c.reads) session += read;
    session.resize(session.size() - kBoardPrompt.size());
    board_reads = c.reads;
    Known(1);
    platform.Type("2400\r\r").Click(1, 1).Press(c.key).Type("Z");
    if (c.key == kAltU) platform.Type(sent.string() + "\r");
    platform.Type(" ").Press(kAltX);
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_EQ(transfer.argv.at(0), c.key == kAltD ? "rz" : "sz");
    EXPECT_EQ(transfer.given, session);
    EXPECT_EQ(AtEnd(13), "CONNECT 2400" + std::string(68, ' '));
    EXPECT_EQ(AtEnd(14), "files> " + std::string(73, ' '));
    EXPECT_EQ(AtEnd(15), "files> " + std::string(73, ' '));
    EXPECT_EQ(AtEnd(16), std::string(80, ' '));
  }
}

// The board's "OO" does not come (telnetd threw it away): rz is ended by quelt once the board
// speaks as itself, or after a moment of quiet; its ZFIN goes to the board once, never again.
TEST_F(TransferInACall, AReceiverWithNoOverAndOutIsEndedAndSaysNothingMore) {
  const struct {
    const char* what;
    std::deque<std::string> reads;
    std::string row_15;
    std::size_t zfins;  // the board's sender was there to read
  } cases[] = {
      {"the prompt comes", {kFin, kBoardPrompt}, "files> ", 1},
      {"the prompt in the ZFIN's read: the sender is gone", {kFin + "\r\nOK> "}, "OK> ", 0},
      {"the board is quiet", {kFin}, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    transfer = Ending("never given", 0);
    transfer.answer = kFin;
    board_reads = c.reads;
    modem.received.clear();
    Known(1);
    platform.Type("2400\r\r").Click(1, 1).Press(kAltD).Type("Z");
    for (int wait = 0; wait < 300; ++wait) platform.Click(1, 1);  // 3 s of the clock, no key
    platform.Type(" ").Press(kAltX);
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_TRUE(transfer.input_closed);
    EXPECT_TRUE(transfer.given.starts_with(kFin));  // and the modem's echo of the answer
    std::size_t zfins = 0;
    for (std::size_t at = modem.received.find(kFin); at != std::string::npos;
         at = modem.received.find(kFin, at + 1))
      ++zfins;
    EXPECT_EQ(zfins, c.zfins);
    EXPECT_EQ(AtEnd(15), c.row_15 + std::string(80 - c.row_15.size(), ' '));
  }
}

// A send the board started while the downloads folder cannot be made is cancelled at once.
TEST_F(TransferInACall, ADownloadsFolderThatCannotBeMadeCancelsTheBoardsSend) {
  std::ofstream(t.dir.path() / "a-file") << "";
  setenv("QUELT_DOWNLOADS", (t.dir.path() / "a-file" / "Downloads").c_str(), 1);
  modem.answer =
      "\r\nCONNECT 2400\r\nfiles> **\x18"
      "B00000000000000\r\x8a\x11";
  Known(1);
  platform.Type("2400\r\r").Click(1, 1).Type("  ").Press(kAltX);  // the first key is drained
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_TRUE(transfer.argv.empty()) << "no receiver started";
  EXPECT_NE(modem.received.find("\x18\x18\x18\x18\x18\x18\x18\x18\b\b"), std::string::npos);
}

// A transfer that fails leaves the line drained as before: nothing of it reaches the screen.
TEST_F(TransferInACall, WhatFollowsAFailedTransferIsNotDrawn) {
  transfer = Ending(kFin + "OO", 1);
  board_reads = {
      "**\x18"
      "B0100000023be50\r\x8a\x11",
      kFin + "OO" + kBoardPrompt};
  Known(1);
  platform.Type("2400\r\r").Click(1, 1).Press(kAltD).Type("Z");
  platform.Type("  ").Press(kAltX);  // the first key, typed while the line drains, is flushed
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(AtEnd(14), "files> " + std::string(73, ' '));
  EXPECT_EQ(AtEnd(15), std::string(80, ' '));
}

const std::string kZrinit =
    "**\x18"
    "B0100000023be50\r\x8a\x11";
const std::string kZrqinit =
    "**\x18"
    "B00000000000000\r\x8a\x11";
const std::string kCancel = "\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b";

// Script steps the call does not read (the pointer is hidden): each lets the clock run 10 ms.
void LetTimePass(HeadlessPlatform& platform, int steps) {
  for (int i = 0; i < steps; ++i) platform.Click(1, 1);
}

struct TransferInACallWithFile : TransferInACall {
  TransferInACallWithFile() { std::ofstream(sent) << "hello"; }
  // ALT-U, ZMODEM, the file.
  void Upload() { platform.Press(kAltU).Type("Z").Type(sent.string() + "\r"); }
  // What the board does from the start of the transfer on.
  void AtTransferStart(const std::function<void()>& act) {
    const auto start = platform.on_start;
    platform.on_start = [act, start](const std::vector<std::string>& argv,
                                     const std::filesystem::path& dir) {
      act();
      return start(argv, dir);
    };
  }
  const std::filesystem::path sent = t.dir.path() / "up.txt";
};

// ALT-X at any box of a transfer ends the call at once (the script ends with it), and never
// goes to the board.
TEST_F(TransferInACallWithFile, AltXHangsUpFromEveryBox) {
  const struct {
    const char* box;
    int status;  // the transfer's
    std::deque<std::string> reads;
    std::function<void(TransferInACallWithFile&)> keys;
  } cases[] = {
      {"the protocol's", 0, {}, [](auto& test) { test.platform.Press(kAltU); }},
      {"the question of the file to send",
       0,
       {},
       [](auto& test) { test.platform.Press(kAltU).Type("Zup"); }},
      {"the question of the name to save as",
       0,
       {},
       [](auto& test) { test.platform.Press(kAltD).Type("Xdown"); }},
      {"the transfer's", 0, {kZrinit}, [](auto& test) { test.Upload(); }},
      {"the outcome's",
       1,
       {kZrinit},
       [](auto& test) {
         test.Upload();
         LetTimePass(test.platform, 60);  // the line drains meanwhile
       }},
      {"the drain's", 1, {kZrinit, "junk", "junk"}, [](auto& test) { test.Upload(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    transfer = Ending(c.status == 0 ? "never" : "", c.status);
    board_reads = c.reads;
    modem.received.clear();
    Known(1);
    platform.Type("2400\r\r").Click(1, 1);
    c.keys(*this);
    platform.Press(kAltX);
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_EQ(modem.links_open, 0);
    EXPECT_EQ(modem.received.find("\0-"s), std::string::npos);
  }
}

// The sender is read only while the line has room: a board that takes nothing holds it to one
// read past the room. The box counts what left, and a cancel drops what waits before its stop.
TEST_F(TransferInACallWithFile, AnUploadToABoardThatTakesNothingStaysWithinTheLinesRoom) {
  transfer = Ending("never", 0);
  transfer.output = std::string(16 << 10, 'd');
  transfer.errors = "Sending: up.txt\rBytes Sent: 100000/300000\r";
  board_reads = {kZrinit};
  AtTransferStart([this] { modem.stalled = true; });
  Known(1);
  platform.Type("2400\r\r").Click(1, 1);
  Upload();
  std::string box_bytes;
  LetTimePass(platform, 30);
  platform.Then([&] { box_bytes = t.platform.Screen().RowText(10); });
  platform.Press(kEscape);
  // The outcome waits for a key only once the cancel has left; meanwhile it says why it waits.
  LetTimePass(platform, 100);
  std::string before_it_left;
  platform.Then([&] {
    before_it_left = t.platform.Screen().Text();
    modem.stalled = false;
    modem.unsent = 0;
  });
  LetTimePass(platform, 20);
  platform.Type(" ").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  const std::size_t call = modem.received.find(transfer.output);
  ASSERT_NE(call, std::string::npos);
  ASSERT_TRUE(modem.dropped_at.has_value());
  EXPECT_LE(*modem.dropped_at - call, kLineRoom + transfer.output.size());
  EXPECT_EQ(modem.received.substr(*modem.dropped_at),
            kCancel + std::string("\0-", 2));  // and ALT-X
  EXPECT_NE(before_it_left.find("Cancelled"), std::string::npos);
  EXPECT_NE(before_it_left.find("Waiting for the line to go quiet; ALT-X hangs up."),
            std::string::npos);
  EXPECT_EQ(before_it_left.find("Press a key"), std::string::npos);
  // 100,000 counted by the sender, of which four reads, 65,536, still wait on the line.
  EXPECT_NE(box_bytes.find("\u2551 Bytes:     34,464 of 300,000 "), std::string::npos) << box_bytes;
}

// The board hanging up in a transfer is said as a hang-up in the call is: the modem's NO
// CARRIER is drawn once the box is gone, and none of it went to the program of lrzsz. At each
// phase: an upload under way, a download under way, the drain after a cancel.
TEST_F(TransferInACallWithFile, TheBoardHangingUpInATransferLeavesNoCarrierOnTheCallScreen) {
  const struct {
    const char* phase;
    std::deque<std::string> reads;
    std::function<void(TransferInACallWithFile&)> keys;
  } cases[] = {
      {"upload", {kZrinit}, [](auto& test) { test.Upload(); }},
      {"download", {"*"}, [](auto& test) { test.platform.Press(kAltD).Type("Z"); }},
      {"drain",
       {kZrinit, "junk"},
       [](auto& test) {
         test.Upload();
         test.platform.Then([&test] { test.modem.hangs_up = true; }).Press(kEscape);
         LetTimePass(test.platform, 3);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    transfer = Ending("never", 0);
    board_reads = c.reads;
    SetUpStart();
    if (std::string_view(c.phase) != "drain") AtTransferStart([this] { modem.hangs_up = true; });
    Known(1);
    platform.Type("2400\r\r").Click(1, 1);
    c.keys(*this);
    platform.Type(" ").Press(kAltX);
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_EQ(transfer.given.find("NO CARRIER"), std::string::npos);
    EXPECT_EQ(AtEnd(14), "files> " + std::string(73, ' '));
    EXPECT_EQ(AtEnd(15), "NO CARRIER" + std::string(70, ' '));
  }
}

// After a cancel the line is drained until it has been quiet a moment, however long the board
// goes on; then a new request of its sender starts nothing for a while, and later one does.
TEST_F(TransferInACallWithFile, ACancelledDownloadIsDrainedUntilQuietAndRestsTheAutoStart) {
  transfer = Ending("never", 0);
  modem.answer += kZrqinit;
  Known(1);
  platform.Type("2400\r\r").Click(1, 1);
  platform.Then([&] {
    for (int i = 0; i < 400; ++i) modem.reads.push_back("junk");  // 4 s of it
  });
  platform.Press(kEscape);
  LetTimePass(platform, 460);
  platform.Type(" ");
  platform.Then([&] { modem.waiting += "again" + kZrqinit; });
  LetTimePass(platform, 500);
  platform.Then([&] { modem.waiting += "later" + kZrqinit; });
  LetTimePass(platform, 1);
  platform.Press(kEscape);
  LetTimePass(platform, 60);
  platform.Type(" ").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(transfer.starts, 2);
  EXPECT_EQ(transfer.given.find("junk"), std::string::npos);
  EXPECT_EQ(modem.received.find("junk"), std::string::npos);
  EXPECT_NE(modem.screen_at_end.Text().find("again"), std::string::npos);
  EXPECT_EQ(modem.screen_at_end.Text().find("junk"), std::string::npos);
}

}  // namespace
}  // namespace quelt
