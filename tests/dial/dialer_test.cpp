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
  CellBuffer screen_at_end;                 // when the dialer last wrote to the modem
  Wake wake;                                // what the line says to wait on
  std::deque<std::string> reads;            // one a read once `waiting` is empty
};

class FakeLink final : public SerialLink {
 public:
  explicit FakeLink(FakeModem& modem) : modem_(modem) { ++modem_.links_open; }
  ~FakeLink() override { --modem_.links_open; }
  std::string Read() override {
    if (!modem_.waiting.empty() || modem_.reads.empty()) return std::exchange(modem_.waiting, {});
    std::string read = std::move(modem_.reads.front());
    modem_.reads.pop_front();
    return read;
  }
  Wake NextWake() override { return modem_.wake; }
  bool Write(std::string_view bytes) override {
    if (std::exchange(first_write_, false)) {
      for (int row = 1; row <= kScreenRows; ++row)
        modem_.screen_at_call.push_back(Cp437Row(*modem_.screen, row));
    }
    modem_.screen_at_end = *modem_.screen;
    if (!modem_.writable) return false;
    modem_.received += bytes;
    if (modem_.echoes) modem_.waiting += bytes;
    if (bytes.starts_with("ATDT")) modem_.waiting += modem_.answer;
    return true;
  }

 private:
  FakeModem& modem_;
  bool first_write_ = true;
};

struct DialerTest : ::testing::Test {
  DialerTest() {
    t.platform.on_open_serial = [this](int, std::string_view baud) {
      modem.baud = baud;
      modem.screen = &t.platform.Screen();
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

// An lrzsz program of a transfer in the call: it says nothing and ends once it was given the
// session's end, or, as rz awaiting "OO", says `answer` once given the board's ZFIN, and again
// once its input is closed, then ends.
struct FakeTransfer {
  std::string session_end;
  int status = 0;
  std::string given;
  std::vector<std::string> argv;
  std::string answer;
  bool input_closed = false;
};

class FakeChild final : public PipedChild {
 public:
  explicit FakeChild(FakeTransfer& transfer) : transfer_(transfer) {}
  std::string Read() override {
    if (transfer_.answer.empty()) return {};
    if (!answered_ && transfer_.given.find(kBoardsZfin) != std::string::npos) {
      answered_ = true;
      return transfer_.answer;
    }
    if (!transfer_.input_closed || said_again_) return {};
    said_again_ = true;
    return transfer_.answer;
  }
  std::string ReadErrors() override { return {}; }
  bool Write(std::string_view bytes) override {
    transfer_.given += bytes;
    return true;
  }
  void CloseInput() override { transfer_.input_closed = true; }
  void Stop() override {}
  void Kill() override {}
  std::optional<int> Ended() override {
    if (said_again_) return transfer_.status;
    if (transfer_.given.find(transfer_.session_end) == std::string::npos) return std::nullopt;
    return transfer_.status;
  }
  Wake NextWake(const Wake& also) override { return also; }

 private:
  static constexpr std::string_view kBoardsZfin =
      "**\x18"
      "B0800000000022d\r\x8a";
  FakeTransfer& transfer_;
  bool answered_ = false;
  bool said_again_ = false;
};

std::string Centred(std::string_view text) {
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(39 - static_cast<int>(text.size()) / 2), text.size(), text);
  return row;
}

TEST_F(DialerTest, FirstUseDrawsTheBoxAndTheWarning) {
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
  EXPECT_EQ(Row(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(Row(2).front(), '\xBA');
  EXPECT_EQ(Row(3).back(), '\xBA');
  EXPECT_EQ(Row(4), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(t.Row(1).substr(0, 3), "╔");
  EXPECT_EQ(t.ColourAt(1, 1).fg, 15);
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
  GetParam().script(platform);
  if (GetParam().port == 0) {
    DialNumber(t.console, dialer, t.settings, "5551234");
    EXPECT_TRUE(platform.serial_opens.empty());
    EXPECT_EQ(Row(1), std::string(80, ' '));
  } else {
    // The baud question waits: the port is set by then.
    EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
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
  EXPECT_EQ(Row(2), "\xBA" + Centred("Dialer is set for COM2").substr(1, 78) + "\xBA");
  EXPECT_EQ(Row(3), "\xBA" + Centred("Dialing prefix is *70,").substr(1, 78) + "\xBA");
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(Row(6).substr(0, 23), "Baud Rate (150-32762)? ");
  EXPECT_EQ(t.ColourAt(6, 1).fg, 15);
  EXPECT_EQ(t.ColourAt(6, 1).bg, 0);
}

struct BaudCase {
  const char* typed;
  const char* opened_with;
};

class DialerBaud : public DialerTest, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(DialerBaud, RatesOutOfRangeAreAskedAgain) {
  Known(1);
  platform.Type(GetParam().typed).Type("\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.baud, GetParam().opened_with);
  EXPECT_EQ(AtCall(6), "Baud Rate (150-32762)? " + std::string(GetParam().opened_with) +
                           std::string(57 - std::string(GetParam().opened_with).size(), ' '));
}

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
  EXPECT_EQ(modem.received.substr(4, 4 + GetParam().prefix.size() + 8),
            "ATDT" + GetParam().prefix + "5551234\r");
}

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
  EXPECT_EQ(AtCall(7).substr(38), std::string(41, '1') + " ");
  EXPECT_EQ(AtCall(8).substr(0, 47), "Hayes modem is required.  Press ALT-X to quit. ");
}

TEST_F(DialerTest, ASixCharacterNumberIsNotDialled) {
  Known(1);
  platform.Type("2400\r\r");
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
  EXPECT_NE(modem.received.find("ATDT9555123\r"), std::string::npos);
}

TEST_F(DialerTest, AFirstCallDialsAndRelaysUntilAltX) {
  platform.Type("x1").Type("2400\r*67,\r");
  platform.Type("ab").Press(kBackspace).Press(Key::Extended(key::Scan::F2)).Type("\r");
  platform.Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");

  EXPECT_EQ(platform.serial_opens, std::vector<int>{1});
  EXPECT_EQ(modem.baud, "2400");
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
  EXPECT_EQ(AtEnd(14).substr(0, 13),
            "Welcome \xB0\xDB"
            "a <");  // the echo of F2's NUL is a blank
  EXPECT_EQ(modem.screen_at_end.At(14, 1).colour, (Colour{14, 0, false}));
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
  EXPECT_NE(modem.received.find("ATDT*67,5559876\r"), std::string::npos);
}

TEST_F(DialerTest, TheTerminalAnswersACursorRequestAndDropsWhatWouldReachTheUsersTerminal) {
  Known(1);
  modem.answer =
      "\r\nCONNECT 2400\r\n\x1b]0;pwned\a\x1b]52;c;ZWNobw==\x1b\\\x1b[?1049h\a"
      "\x1b[20;30H\x1b[6nok";
  platform.Type("2400\r\r").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(modem.received, "ATZ\rATDT5551234\r\x1b[20;30R" + DosText(kAltX));
  EXPECT_EQ(AtEnd(20), std::string(29, ' ') + "ok" + std::string(49, ' '));
  EXPECT_EQ(AtEnd(13).substr(0, 13), "CONNECT 2400 ");
  EXPECT_EQ(AtEnd(14), std::string(80, ' '));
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
    modem.wake = Wake{Wake::kNoTimer, 42};
    platform.Type("2400\r\r").Type("a");  // the key goes with the first wait of the call
    EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ScriptExhausted);
    EXPECT_EQ(platform.last_wake.descriptor, 42) << c.echoes;
    EXPECT_NEAR(platform.last_wake.timer_seconds, c.timer_seconds, 0.05) << c.echoes;
  }
}

TEST_F(DialerTest, AltXEndsAWaitForAnEchoThatNeverComes) {
  Known(1);
  modem.echoes = false;
  platform.Type("2400\r\r").Type("ab").Press(kAltX);
  DialNumber(t.console, dialer, t.settings, "5551234");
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
  EXPECT_EQ(Row(24) + Row(25), said);
  EXPECT_EQ(t.platform.Screen().At(24, 1).colour, Colour::Dos(14, 0));
  EXPECT_EQ(Row(8), std::string(80, ' '));  // no "Hayes modem is required."

  test::ConsoleFixture u;
  DialerState second_dialer;
  second_dialer.dial_port = 1;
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

INSTANTIATE_TEST_SUITE_P(
    Dialer, NetworkDialerFails,
    ::testing::Values(FailedCallCase{"Unmapped", "555-9999", NetState::Open, 1, "NO CARRIER"},
                      FailedCallCase{"Refused", "555-1234", NetState::Refused, 1, "NO CARRIER"},
                      FailedCallCase{"TimedOut", "555-1234", NetState::Connecting, 1100,
                                     "NO ANSWER"}),
    CaseName<FailedCallCase>);

// A line that says ssh: the secure shell's questions are asked on the call screen.
struct SshDialerTest : NetworkDialerTest {
  SshDialerTest() {
    platform.on_connect_ssh = [this](const SshLogin& login) { return network.ConnectSsh(login); };
    t.dir.Write("quelt.tel", "303-555-1234 bbs.example.org:2222 ssh\n");
    board.questions = {
        {LinkQuestion::Kind::YesNo,
         "The host key of bbs.example.org is not known.\nKey\x1b[2J?\n(Y/N)? ", true},
        {LinkQuestion::Kind::Line, "Password: ", false}};
  }
  std::string RowText(int row) const { return t.platform.Screen().RowText(row); }
};

TEST_F(SshDialerTest, TheHostKeyIsTakenOnYAndThePasswordIsNeverDrawn) {
  platform.Type("2400\r\r")
      .Type("qYz")
      .Type("se")
      .Press(kBackspace)
      .Type(
          "\xE9"
          "cret\r");  // CP437 theta
  CallUntilTheScriptEnds("555-1234");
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
    platform.on_start = [this](const std::vector<std::string>& argv, const std::filesystem::path&) {
      transfer.argv = argv;
      modem.reads = std::move(board_reads);
      return std::make_unique<FakeChild>(transfer);
    };
    setenv("QUELT_DOWNLOADS", (t.dir.path() / "downloads").c_str(), 1);
  }
  ~TransferInACall() override { unsetenv("QUELT_DOWNLOADS"); }

  FakeTransfer transfer;
  std::deque<std::string> board_reads;
};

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
    transfer = {c.session_end, 0, {}, {}, {}, false};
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
    transfer = {"never given", 0, {}, {}, kFin, false};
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
  transfer = {kFin + "OO", 1, {}, {}, {}, false};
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

}  // namespace
}  // namespace quelt
