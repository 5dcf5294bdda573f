#!/usr/bin/env python3
"""Loopback telnet boards that try to take over the call, and one whose art is made of the
control range's glyphs, for the dialer's end-to-end tests.

Usage: hostile_boards.py PORTS_FILE LOG_FILE [SECONDS]

As telnet_board.py, with these boards:
  bomb   starts compression (COMPRESS2) it was never granted and sends a deflate bomb that
         inflates to 256 MB, then waits for the caller to hang up
  csi    hangs up in the middle of a control sequence
  osc    hangs up inside an operating system command string
  music  hangs up inside an ANSI music string
  bells  sends 3000 BEL bytes 1 ms apart, noting when it began and ended
  glyphs draws a row of the CP437 glyphs of 0x01-0x1F (but BEL, BS, TAB, LF, CR and ESC),
         0x7F and NUL, filled to column 80 with hearts, a last glyph wrapping to the next row
"""
import os
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from telnet_board import ESC, IAC, SB, SE, Log, listen, serve, write_ports  # noqa: E402

COMPRESS2 = 86
BOMB_SIZE = 256 << 20


def deflate_bomb():
    packer = zlib.compressobj(9)
    block = bytes(1 << 20)
    body = b"".join(packer.compress(block) for _ in range(BOMB_SIZE >> 20))
    return body + packer.flush()


BOMB = deflate_bomb()


def bomb_board(conn, log):
    conn.sendall(b"Compressing" + bytes([IAC, SB, COMPRESS2, IAC, SE]) + BOMB)
    log.note("bomb sent")
    while conn.recv(4096):
        pass


def closing(tail):
    def board(conn, log):
        conn.sendall(ESC + b"[2J" + ESC + b"[1;1HLast words" + tail)
        time.sleep(0.2)
    return board


def bells_board(conn, log):
    conn.sendall(ESC + b"[2J" + ESC + b"[1;1HRinging")
    log.note("bells from %.3f" % time.time())
    for _ in range(3000):
        conn.sendall(b"\a")
        time.sleep(0.001)
    log.note("bells to %.3f" % time.time())
    conn.sendall(b" BELLS DONE")
    while conn.recv(4096):
        pass


CONTROL_GLYPHS = bytes(b for b in range(1, 32) if b not in (7, 8, 9, 10, 13, 27)) + b"\x7f\x00"
GLYPH_ART = (
    ESC + b"[2J" + ESC + b"[1;1H" + ESC + b"[1;31m" + CONTROL_GLYPHS
    + b"\x03" * (79 - len(CONTROL_GLYPHS)) + b"\x1a" + ESC + b"[0m" + b"\x18\x19 END"
)


def glyphs_board(conn, log):
    conn.sendall(GLYPH_ART)
    while conn.recv(4096):
        pass


def main():
    ports_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    log = Log(log_file)
    boards = {
        "bomb": bomb_board,
        "csi": closing(ESC + b"[1;3"),
        "osc": closing(ESC + b"]0;a title that never ends"),
        "music": closing(ESC + b"[MT120 L4 C"),
        "bells": bells_board,
        "glyphs": glyphs_board,
    }
    ports = {}
    for name, board in boards.items():
        board.__name__ = name + "_board"
        s = listen()
        ports[name] = s.getsockname()[1]
        threading.Thread(target=serve, args=(s, board, log), daemon=True).start()
    write_ports(ports_file, ports)
    time.sleep(seconds)


if __name__ == "__main__":
    main()
