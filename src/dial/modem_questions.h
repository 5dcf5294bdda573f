#pragma once
// What the modem asks of the user on the way to a board (a host key never seen, a password),
// asked on the call screen through the board's terminal so that it scrolls as the call does;
// and why the modem hung up, on the bottom rows until a key, the call screen put back after.
namespace quelt {

class AnsiTerminal;
class SerialLink;
struct DialScope;

// At most one question a turn, its answer handed to the modem. False when the user left the
// call with ALT-X at a question.
bool ServeModemQuestions(DialScope& p, SerialLink& modem, AnsiTerminal& con);

}  // namespace quelt
