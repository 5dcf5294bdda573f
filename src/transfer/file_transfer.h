#pragma once
// Files from and to the board during a call, with ZMODEM, YMODEM or XMODEM through lrzsz run
// beside the program in its restricted mode; its input and output are the call's data, above
// the telnet layer. A box over the call screen shows the progress (Escape cancels) and, until
// a key, the outcome; then the call screen comes back as it was, and what the board sent past
// the end of a ZMODEM session that went well (its prompt) is handed back, for the call to draw.
// ALT-X at any of its boxes hangs up. A file is sent only as fast as the line takes it.
// Where the files go is transfer/download_folder.h's business.
#include <string>

#include "platform/key_codes.h"

namespace quelt {

struct Console;
class SerialLink;

// How a transfer leaves the call.
struct TransferEnd {
  std::string board_after;   // what the board sent past a ZMODEM session's end, to draw
  bool hang_up = false;      // ALT-X at a box: the call ends
  bool board_gone = false;   // the board hung up: the modem's words come next on the line
  bool cancel_sent = false;  // the board's end was told to stop, and may ask again a while
};

// ALT-D and ALT-U while talking.
bool IsTransferKey(Key key);
// Asks the protocol (and for XMODEM the name to save under, for an upload the file) and runs
// the transfer; Escape at a question goes back to the call.
TransferEnd TransferOnKey(Console& con, SerialLink& link, Key key);
// The board started a ZMODEM send: from_header is its request and all that followed it.
TransferEnd ReceiveStartedDownload(Console& con, SerialLink& link, const std::string& from_header);

}  // namespace quelt
