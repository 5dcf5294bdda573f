#!/usr/bin/env python3
"""A loopback telnet board for the end-to-end test of the call's history and capture.

Usage: history_board.py PORTS_FILE LOG_FILE [SECONDS]

Listens on 127.0.0.1 at a free port, written to PORTS_FILE as `history_port=N`. The board
negotiates as telnet_board.py's boards do, sends the lines "line 00001" to "line 30000", each
ended CR LF, and the prompt "ready>". Then, for each key it receives (noted as "got K"):
  t  after a second, the lines "late 1" to "late 3" and the prompt again ("late sent")
  c  every byte from 0 to 255 and some ANSI art, IAC doubled on the wire, kept as they were
     before the doubling in payload.ans beside PORTS_FILE ("payload sent")
Ends after SECONDS (default 120) in any case.
"""
import os
import sys
import threading
import time

from telnet_board import ESC, IAC, Log, Telnet, listen, negotiate, serve, write_ports

LINES = b"".join(b"line %05d\r\n" % n for n in range(1, 30001))
PROMPT = ESC + b"[1;33mready>" + ESC + b"[0m "
LATE = b"".join(b"late %d\r\n" % n for n in range(1, 4)) + PROMPT
PAYLOAD = (
    ESC + b"[0;1;36m\xc9\xcd\xcd captured \xcd\xcd\xbb" + ESC + b"[0m\r\n"
    + bytes(range(256)) + ESC + b"[0m\r\n"
    + ESC + b"[5;31;47m\xb0\xb1\xb2\xdb" + ESC + b"[0m" + PROMPT
)


def on_wire(data):
    return data.replace(bytes([IAC]), bytes([IAC, IAC]))


def history_board(conn, log, payload_file):
    telnet = Telnet(conn)
    negotiate(telnet, log)
    conn.sendall(LINES + PROMPT)
    log.note("lines sent")
    while True:
        for key in telnet.data(1.0):
            log.note("got %c" % key)
            if key == ord("t"):
                time.sleep(1.0)
                conn.sendall(LATE)
                log.note("late sent")
            elif key == ord("c"):
                with open(payload_file + ".tmp", "wb") as out:
                    out.write(PAYLOAD)
                os.rename(payload_file + ".tmp", payload_file)
                conn.sendall(on_wire(PAYLOAD))
                log.note("payload sent")


def main():
    ports_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    log = Log(log_file)
    payload_file = os.path.join(os.path.dirname(ports_file), "payload.ans")

    def board(conn, log):
        history_board(conn, log, payload_file)

    board.__name__ = "history_board"
    listener = listen()
    threading.Thread(target=serve, args=(listener, board, log), daemon=True).start()
    write_ports(ports_file, {"history": listener.getsockname()[1]})
    time.sleep(seconds)


if __name__ == "__main__":
    main()
