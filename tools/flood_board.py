#!/usr/bin/env python3
"""A flood of ANSI art for tools/bench-call-flood.sh.

Usage:
  flood_board.py make ART MEGABYTES
      writes about MEGABYTES MB of CP437 ANSI art to ART, the same bytes on every run:
      colours, cursor moves, blocks and box lines, rows that fill the width and wrap, and
      lines that scroll; it ends by clearing the screen and drawing END_MARKER alone
  flood_board.py serve ART PORTS_FILE LOG_FILE [SECONDS]
      listens on 127.0.0.1 and writes the ports to PORTS_FILE as shell assignments:
        once_port   sends ART once to each caller, then reads until the caller hangs up
        endless_port  sends ART over and over until the caller hangs up
      Each connection is noted in LOG_FILE as "connected NANOSECONDS" (the wall clock).
      Ends after SECONDS (default 600) in any case.
"""
import os
import random
import sys
import threading
import time

# The end-to-end tests' boards listen and tell their ports the same way.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from telnet_board import listen, write_ports  # noqa: E402

ESC = b"\x1b"
IAC = 255
END_MARKER = b"THE FLOOD IS OVER"
# The blocks, shades and lines of CP437 that art is made of.
GLYPHS = bytes([0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xC4, 0xCD, 0xB3, 0xBA,
                0xC9, 0xBB, 0xC8, 0xBC, 0xFE, 0xF9])
WORDS = [b"welcome", b"to", b"the", b"board", b"files", b"doors", b"messages", b"sysop",
         b"node", b"online", b"ansi", b"art", b"upload", b"download"]
UNIQUE_BYTES = 2 << 20  # art this long is drawn at random, then repeated


def sgr(rng):
    codes = [str(rng.choice((0, 1, 5, 22, 25))), "3%d" % rng.randrange(8)]
    if rng.random() < 0.6:
        codes.append("4%d" % rng.randrange(8))
    return ESC + b"[" + ";".join(codes).encode() + b"m"


def run(rng, width):
    """Up to width cells of glyphs or words in one colour."""
    if rng.random() < 0.25:
        text = b" ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4)))
    else:
        text = bytes([rng.choice(GLYPHS)]) * rng.randint(1, 12)
    return sgr(rng) + text[:width]


def scrolling_line(rng):
    """A line of runs ended by CR LF; one in four fills the row, so that the cursor wraps."""
    out, used = b"", 0
    full = rng.random() < 0.25
    width = 80 if full else rng.randint(20, 79)
    while used < width:
        piece = run(rng, width - used)
        out += piece
        used += len(piece) - piece.index(b"m") - 1
    return out + (b"" if full else b"\r\n")


def positioned_piece(rng):
    """A jump somewhere on the screen and a few runs drawn there, or a move along the row."""
    if rng.random() < 0.5:
        move = ESC + b"[%d;%dH" % (rng.randint(1, 25), rng.randint(1, 70))
    else:
        move = ESC + b"[%d%s" % (rng.randint(1, 10), rng.choice((b"A", b"B", b"C", b"D")))
    return move + b"".join(run(rng, 10) for _ in range(rng.randint(1, 3)))


def screen(rng):
    out = b""
    if rng.random() < 0.2:
        out += ESC + b"[0m" + ESC + b"[2J"
    for _ in range(rng.randint(10, 40)):
        out += scrolling_line(rng)
    for _ in range(rng.randint(0, 20)):
        out += positioned_piece(rng)
    return out + ESC + b"[25;1H"


def make(path, megabytes):
    rng = random.Random(23)
    unique = bytearray()
    while len(unique) < UNIQUE_BYTES:
        unique += screen(rng)
    total = megabytes * (1 << 20)
    with open(path, "wb") as out:
        written = 0
        while written < total:
            out.write(unique)
            written += len(unique)
        out.write(ESC + b"[0m" + ESC + b"[2J" + ESC + b"[13;32H" + END_MARKER)


def drain(conn):
    conn.settimeout(None)
    while conn.recv(4096):
        pass


def serve(listener, art, log, times):
    while True:
        conn, _ = listener.accept()
        with log["lock"], open(log["path"], "a") as out:
            out.write("connected %d\n" % time.time_ns())
        threading.Thread(target=talk, args=(conn, art, times), daemon=True).start()


def talk(conn, art, times):
    try:
        sent = 0
        while times is None or sent < times:
            conn.sendall(art)
            sent += 1
        drain(conn)
    except OSError:
        pass
    finally:
        conn.close()


def main():
    if sys.argv[1] == "make":
        return make(sys.argv[2], int(sys.argv[3]))
    art_path, ports_file, log_file = sys.argv[2], sys.argv[3], sys.argv[4]
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 600
    with open(art_path, "rb") as f:
        art = f.read().replace(bytes([IAC]), bytes([IAC, IAC]))
    log = {"lock": threading.Lock(), "path": log_file}
    ports = {}
    for name, times in (("once", 1), ("endless", None)):
        s = listen()
        ports[name] = s.getsockname()[1]
        threading.Thread(target=serve, args=(s, art, log, times), daemon=True).start()
    write_ports(ports_file, ports)
    time.sleep(seconds)


if __name__ == "__main__":
    main()
