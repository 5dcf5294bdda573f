#!/usr/bin/env python3
"""A board behind Debian's telnetd, for the end of a ZMODEM download as real boards have it.

Usage: telnetd_board.py PORTS_FILE LOG_FILE [SECONDS]

Listens on 127.0.0.1 at a free port (written to PORTS_FILE as telnetd_port=PORT) and, as inetd
would, runs /usr/sbin/telnetd for each connection with the socket as its standard input and
output; telnetd runs this script again ("tty" mode) instead of a login, on its pty. There the
board takes hotkeys, one byte a key, each noted in LOG_FILE as "key XX" (hex):
  d     sz random.bin (FILES is the folder of PORTS_FILE, "files"), noted "sz ended STATUS"
  q     hangs up
Anything else is only noted, as a board at a hotkey prompt would take it as a command. sz
exits as lrzsz does on a tty: it flushes the tty, and telnetd sends its Synch.
"""
import os
import socket
import subprocess
import sys
import termios
import time
import tty

PROMPT = b"\r\nTHE BOARD O> "


def note(log, text):
    with open(log, "a") as out:
        out.write(text + "\n")


def board(files, log, sz):
    os.write(1, b"TELNETD FILE BOARD" + PROMPT)
    cooked = termios.tcgetattr(0)
    while True:
        tty.setraw(0)
        key = os.read(0, 1)
        termios.tcsetattr(0, termios.TCSANOW, cooked)
        if not key:
            return
        note(log, "key %02x" % key[0])
        if key == b"q":
            return
        if key == b"d":
            os.write(1, b"\r\n")
            status = subprocess.call([sz, "random.bin"], cwd=files)
            note(log, "sz ended %d" % status)
        os.write(1, PROMPT)


def main():
    if sys.argv[1] == "tty":
        board(*sys.argv[2:5])
        return
    ports_file, log = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    files = os.path.join(os.path.dirname(os.path.abspath(ports_file)), "files")
    sz = subprocess.check_output(["sh", "-c", "command -v sz"], text=True).strip()
    login = "%s %s tty %s %s %s" % (sys.executable, os.path.abspath(__file__), files,
                                    os.path.abspath(log), sz)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    listener.settimeout(seconds)
    with open(ports_file + ".tmp", "w") as out:
        out.write("telnetd_port=%d\n" % listener.getsockname()[1])
    os.rename(ports_file + ".tmp", ports_file)
    end = time.time() + seconds
    while time.time() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            break
        subprocess.Popen(["/usr/sbin/telnetd", "-h", "-E", login], stdin=conn, stdout=conn,
                         stderr=subprocess.DEVNULL, start_new_session=True)
        conn.close()
        note(log, "called")


if __name__ == "__main__":
    main()
