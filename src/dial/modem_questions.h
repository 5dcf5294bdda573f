#pragma once
// What the modem asks of the user on the way to a board (a host key never seen, a password),
// asked on the call screen through the board's terminal so that it scrolls as the call does;
// and why the modem hung up, on the bottom rows until a key, the call screen put back after.
#include <functional>
#include <string_view>

namespace quelt {

class SerialLink;
struct Console;

// Draws the program's own words on the call screen, as the board's terminal draws bytes.
using CallScreenFeed = std::function<void(std::string_view)>;

// At most one question a turn, its answer handed to the modem. False when the user left the
// call with ALT-X at a question.
bool ServeModemQuestions(Console& con, SerialLink& modem, const CallScreenFeed& draw);

}  // namespace quelt
