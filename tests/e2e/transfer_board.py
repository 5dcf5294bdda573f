#!/usr/bin/env python3
"""A loopback board with file areas, for the dialer's file transfer tests.

Usage: transfer_board.py PORTS_FILE LOG_FILE [SECONDS]

Listens on 127.0.0.1 at two free ports, written to PORTS_FILE as shell assignments: telnet
(telnet_board.py's negotiation, IAC doubled on the way out and undone on the way in) and raw
(the bytes as they are). Files to offer lie in FILES (the folder of PORTS_FILE, "files"), uploads
land in "uploads" beside it. Words of a command are %-escaped (%20 a blank, %8E a CP437 byte).
The board echoes what is typed and takes a command per line:
  send NAME...     sz NAME... (sz -f: the path as given goes out as the name)
  sendy NAME...    sb NAME...        sendx NAME    sx NAME
  hangup N NAME    sz NAME, hanging up once N bytes of it went out
  sendbye NAME     sz NAME, hanging up as soon as it has ended
  slow NAME        sz NAME, 64 KiB a second
  recv             rz into uploads   recvy  rb      recvx NAME  rx NAME
  sendp NAME...    sz -f NAME..., its "OO" and the prompt in one write once it ends
  recvp            rz into uploads, its ZFIN and the prompt in one write, none after
  sendxn NAME      XMODEM with checksums from the board itself, as a sender that waits for a
                   NAK does: a "C" is no start for it
Only lrzsz talks protocol; the board passes bytes. Each end is noted in LOG_FILE as
"<command> ended <status>". Ends after SECONDS (default 120) in any case.
"""
import os
import select
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from telnet_board import IAC, Log, Telnet, listen, negotiate, write_ports  # noqa: E402

PROMPT = b"\r\nfiles> "
PROGRAMS = {
    "send": ["sz", "-f"], "sendy": ["sb", "-f"], "sendx": ["sx"], "hangup": ["sz"], "slow": ["sz"],
    "recv": ["rz", "-b", "-y"], "recvy": ["rb", "-b", "-y"], "recvx": ["rx", "-b", "-c", "-y"],
    "sendp": ["sz", "-f"], "recvp": ["rz", "-b", "-y"], "sendbye": ["sz"],
}
# lrzsz's ZFIN hex header, as its sz and rz send it to end a session.
ZFIN = b"**\x18B0800000000022d\r\x8a"


class Line:
    """The caller's side: telnet or raw, with a way to read the caller's data."""

    def __init__(self, conn, telnet, log):
        self.conn, self.log = conn, log
        self.telnet = Telnet(conn) if telnet else None
        if self.telnet:
            negotiate(self.telnet, log)

    def read(self, timeout=None):
        if self.telnet:
            return self.telnet.data(timeout if timeout else 3600)
        self.conn.settimeout(timeout)
        got = self.conn.recv(65536)
        if not got:
            raise EOFError
        return got

    def unescape(self, got):
        if not self.telnet:
            return got
        self.telnet.pending += got
        return self.telnet.parse()

    def write(self, data):
        if self.telnet:
            data = data.replace(bytes([IAC]), bytes([IAC, IAC]))
        self.conn.sendall(data)


def run(line, argv, cwd, limit=None, pace=None, prompt_with=None):
    """Runs a program of lrzsz with the caller's data; one thread, so no turn waits on another.

    prompt_with "OO": the sender's last write is held until it ends and goes out with PROMPT;
    "ZFIN": the receiver's write holding its ZFIN goes out with PROMPT. True once it went."""
    child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, bufsize=0)
    out, into = child.stdout.fileno(), child.stdin.fileno()
    sent = 0
    held = b""
    prompted = False
    while True:
        readable, _, _ = select.select([out, line.conn], [], [])
        if line.conn in readable:
            got = line.conn.recv(262144)
            if not got:
                child.kill()
                child.wait()
                raise EOFError
            data = line.unescape(got)
            try:
                if data:
                    os.write(into, data)
            except OSError:
                pass  # the program has ended; its output says the rest
        if out in readable:
            got = os.read(out, 4096 if pace else 262144)
            if not got:
                if held:
                    line.write(held + PROMPT)
                    prompted = True
                break
            if limit is not None and sent + len(got) >= limit:
                line.write(got[:max(0, limit - sent)])
                child.kill()
                child.wait()
                raise EOFError  # the board hangs up
            sent += len(got)
            if prompt_with == "OO" and got.endswith(b"OO"):
                held = got
                continue
            if prompt_with == "ZFIN" and not prompted and ZFIN in got:
                got += PROMPT
                prompted = True
            line.write(got)
            if pace:
                time.sleep(len(got) / pace)
    return child.wait(), prompted


def send_checksum_xmodem(line, path):
    """128-byte blocks with an arithmetic checksum, each after a NAK or ACK; 0 once done."""
    data = open(path, "rb").read()
    blocks = [data[at:at + 128].ljust(128, b"\x1a") for at in range(0, len(data), 128)]
    heard = b""
    while b"\x15" not in heard:  # NAK
        heard = line.read(60)
    for number, block in enumerate(blocks, 1):
        while True:
            line.write(b"\x01" + bytes([number & 255, 255 - (number & 255)]) + block +
                       bytes([sum(block) & 255]))
            heard = line.read(60)
            if b"\x06" in heard:
                break
            if b"\x18" in heard or not heard:
                return 1
    line.write(b"\x04")
    return 0 if b"\x06" in line.read(60) else 1


def board(conn, log, telnet, folder):
    line = Line(conn, telnet, log)
    line.write(b"THE FILE BOARD" + PROMPT)
    typed = b""
    while True:
        got = line.read()
        for byte in got:
            if byte == 13 and not typed:
                line.write(PROMPT)  # an empty line: the prompt again
            elif byte in (13, 10):
                if typed:
                    prompted = command(line, log, typed.decode("latin-1").split(), folder)
                    typed = b""
                    if not prompted:
                        line.write(PROMPT)
            elif byte in (8, 127):
                typed = typed[:-1]
                line.write(b"\b \b")
            else:
                typed += bytes([byte])
                line.write(bytes([byte]))


def command(line, log, words, folder):
    verb, args = words[0], words[1:]
    if verb == "sendxn":
        line.write(b"\r\n")
        status = send_checksum_xmodem(line, os.path.join(folder, "files", args[0]))
        log.note("sendxn ended %d" % status)
        return False
    if verb not in PROGRAMS:
        line.write(b"\r\nno such command")
        return False
    limit = None
    if verb == "hangup":
        limit, args = int(args[0]), args[1:]
    cwd = os.path.join(folder, "uploads" if verb.startswith("recv") else "files")
    os.makedirs(cwd, exist_ok=True)
    line.write(b"\r\n")
    argv = PROGRAMS[verb] + [urllib.parse.unquote_to_bytes(a) for a in args]
    prompt_with = {"sendp": "OO", "recvp": "ZFIN"}.get(verb)
    status, prompted = run(line, argv, cwd, limit, 65536 if verb == "slow" else None, prompt_with)
    log.note("%s ended %d" % (verb, status))
    if verb == "sendbye":
        raise EOFError
    return prompted


def serve(listener, log, telnet, folder):
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=talk, args=(conn, log, telnet, folder), daemon=True).start()


def talk(conn, log, telnet, folder):
    try:
        board(conn, log, telnet, folder)
    except (EOFError, OSError):
        pass
    finally:
        log.note("hung up")
        conn.close()


def main():
    ports_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    folder = os.path.dirname(os.path.abspath(ports_file))
    log = Log(log_file)
    ports = {}
    for name, telnet in (("telnet", True), ("raw", False)):
        s = listen()
        ports[name] = s.getsockname()[1]
        threading.Thread(target=serve, args=(s, log, telnet, folder), daemon=True).start()
    write_ports(ports_file, ports)
    time.sleep(seconds)


if __name__ == "__main__":
    main()
