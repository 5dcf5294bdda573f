#!/usr/bin/env python3
"""Loopback telnet boards for the dialer's end-to-end test.

Usage: telnet_board.py PORTS_FILE LOG_FILE [SECONDS]

Listens on 127.0.0.1 at free ports and writes them to PORTS_FILE as shell assignments:
  art      negotiates telnet options, draws CP437 ANSI art with colours and cursor moves,
           asks for the cursor position (ESC [ 6 n) and checks the answer, sends IAC IAC
           and echoes what it receives, noting an IAC IAC from the caller
  hostile  sends a title change, a clipboard write and mode changes between two words
  closing  draws half a screen and hangs up
  refused  a port where nothing listens
  silent   a port whose connection queue is full, so that a connection is never answered
What each board heard is appended to LOG_FILE, one line per finding. Ends after SECONDS
(default 120) in any case.
"""
import os
import socket
import sys
import threading
import time

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, TTYPE, NAWS = 0, 1, 3, 24, 31
ESC = b"\x1b"

ART = (
    ESC + b"[0m" + ESC + b"[2J" + ESC + b"[1;1H"
    + ESC + b"[1;33;44m\xc9\xcd\xcd THE LOOPBACK BOARD \xcd\xcd\xbb" + ESC + b"[0m"
    + ESC + b"[3;10H" + ESC + b"[31mred" + ESC + b"[32mgreen" + ESC + b"[1;34mbright blue"
    + ESC + b"[0m" + ESC + b"[5;1H" + ESC + b"[5;35mblinking" + ESC + b"[0m \xb0\xb1\xb2\xdb"
    + ESC + b"[10;20H" + ESC + b"[s" + ESC + b"[1;1H" + ESC + b"[u" + ESC + b"[7mX" + ESC + b"[0m"
)
CURSOR_ANSWER = ESC + b"[10;21R"
PROMPT = ESC + b"[12;1HIAC:" + bytes([IAC, IAC]) + b": type here> "

HOSTILE = (
    ESC + b"[2J" + ESC + b"[1;1Hbefore"
    + ESC + b"]0;PWNED TITLE\x07"
    + ESC + b"]2;PWNED AGAIN" + ESC + b"\\"
    + ESC + b"]52;c;cHduZWQ=\x07"
    + ESC + b"[?1049h" + ESC + b"[?25l" + ESC + b"[4h" + ESC + b"[?1h" + ESC + b"=" + ESC + b"[?7l"
    + ESC + b"[?1000h" + ESC + b"P+q544e\x1b\\" + ESC + b"_apc\x1b\\"
    + b"after"
)

CLOSING = ESC + b"[2J" + ESC + b"[1;1H" + ESC + b"[1;31mHalf a scr"


class Log:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.path = path

    def note(self, text):
        with self.lock, open(self.path, "a") as out:
            out.write(text + "\n")


class Telnet:
    """The board's side of the protocol: what was negotiated, and the data between."""

    def __init__(self, conn):
        self.conn = conn
        self.pending = b""
        self.options = set()
        self.ttype = None
        self.naws = None

    def send_command(self, *codes):
        self.conn.sendall(bytes(codes))

    def data(self, timeout):
        """Reads until data arrives or the time is up; answers the data (IAC IAC undone)."""
        self.conn.settimeout(timeout)
        out = b""
        while not out:
            try:
                got = self.conn.recv(4096)
            except socket.timeout:
                return out
            if not got:
                raise EOFError
            self.pending += got
            out = self.parse()
        return out

    def parse(self):
        data, p = bytearray(), self.pending
        i = 0
        while i < len(p):
            if p[i] != IAC:  # the run up to the next IAC at once: uploads are megabytes
                end = p.find(bytes([IAC]), i)
                end = len(p) if end < 0 else end
                data += p[i:end]
                i = end
                continue
            if i + 1 >= len(p):
                break
            cmd = p[i + 1]
            if cmd == IAC:
                data += bytes([IAC])
                i += 2
            elif cmd in (WILL, WONT, DO, DONT):
                if i + 2 >= len(p):
                    break
                self.options.add((cmd, p[i + 2]))
                if cmd == WILL and p[i + 2] == TTYPE:
                    self.send_command(IAC, SB, TTYPE, 1, IAC, SE)
                i += 3
            elif cmd == SB:
                end = p.find(bytes([IAC, SE]), i)
                if end < 0:
                    break
                body = p[i + 2:end]
                if body[:1] == bytes([TTYPE]) and body[1:2] == b"\x00":
                    self.ttype = body[2:].decode("ascii", "replace")
                if body[:1] == bytes([NAWS]) and len(body) == 5:
                    self.naws = (body[1] * 256 + body[2], body[3] * 256 + body[4])
                i = end + 2
            else:
                i += 2
        self.pending = p[i:]
        return bytes(data)


def negotiate(telnet, log):
    for cmd, opt in ((DO, TTYPE), (DO, NAWS), (WILL, ECHO), (WILL, SGA), (DO, SGA),
                     (DO, BINARY), (WILL, BINARY)):
        telnet.send_command(IAC, cmd, opt)
    end = time.monotonic() + 5
    while (telnet.ttype is None or telnet.naws is None) and time.monotonic() < end:
        telnet.data(0.2)
    log.note("ttype %s" % telnet.ttype)
    log.note("naws %s" % (telnet.naws,))
    for cmd, opt, name in ((DO, BINARY, "binary in"), (WILL, BINARY, "binary out"),
                           (DO, ECHO, "echo"), (WILL, SGA, "sga")):
        if (cmd, opt) in telnet.options:
            log.note(name)


def art_board(conn, log):
    telnet = Telnet(conn)
    negotiate(telnet, log)
    conn.sendall(ART + ESC + b"[6n")
    answer = b""
    end = time.monotonic() + 5
    while CURSOR_ANSWER not in answer and time.monotonic() < end:
        answer += telnet.data(0.2)
    log.note("cursor answer %s" % ("right" if CURSOR_ANSWER in answer else repr(answer)))
    conn.sendall(PROMPT)
    while True:
        got = telnet.data(1.0)
        if bytes([IAC]) in got:
            log.note("iac iac received")
        conn.sendall(got.replace(bytes([IAC]), bytes([IAC, IAC])))


def hostile_board(conn, log):
    conn.sendall(HOSTILE)
    while conn.recv(4096):
        pass


def closing_board(conn, log):
    conn.sendall(CLOSING)
    time.sleep(0.2)


def serve(listener, board, log):
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=talk, args=(conn, board, log), daemon=True).start()


def talk(conn, board, log):
    try:
        board(conn, log)
    except (EOFError, OSError):
        pass
    finally:
        log.note("%s hung up" % board.__name__)
        conn.close()


def listen(backlog=4):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(backlog)
    return s


def write_ports(ports_file, ports):
    """PORTS_FILE as shell assignments NAME_port=PORT, in place at once: a test that waits
    for the file never reads half of it."""
    with open(ports_file + ".tmp", "w") as out:
        for name, port in ports.items():
            out.write("%s_port=%d\n" % (name, port))
    os.rename(ports_file + ".tmp", ports_file)


def main():
    ports_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    log = Log(log_file)
    boards = {"art": art_board, "hostile": hostile_board, "closing": closing_board}
    ports = {}
    for name, board in boards.items():
        s = listen()
        ports[name] = s.getsockname()[1]
        threading.Thread(target=serve, args=(s, board, log), daemon=True).start()
    gone = listen()
    ports["refused"] = gone.getsockname()[1]
    gone.close()
    # A queue of one that is kept full: the next connection's first packet is dropped.
    silent = listen(0)
    ports["silent"] = silent.getsockname()[1]
    fillers = []
    for _ in range(3):
        f = socket.socket()
        f.setblocking(False)
        try:
            f.connect(("127.0.0.1", ports["silent"]))
        except BlockingIOError:
            pass
        fillers.append(f)
    write_ports(ports_file, ports)
    time.sleep(seconds)


if __name__ == "__main__":
    main()
