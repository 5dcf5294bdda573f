#!/usr/bin/env python3
"""A Hayes modem on a pseudo-terminal, for the dialer's end-to-end test.

Usage: hayes_modem.py DEVICE_FILE LOG_FILE [SECONDS]

Writes the path of the line's device to DEVICE_FILE, then serves it: echoes commands,
answers "ATZ" with OK and "ATD..." with CONNECT 2400, and then plays a board that sends an
ANSI banner with a few CP437 bytes and echoes what it receives. When the dialer closes the
line the modem hangs up and waits for the next call. Every byte the line carries from the
dialer is appended to LOG_FILE. Ends after SECONDS (default 60) in any case.
"""
import os
import pty
import select
import sys
import time

BANNER = b"\x1b[1;36mThe Test Board \xc9\xcd\xbb\x1b[0m\r\nName? "


def main():
    device_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    master, slave = pty.openpty()
    with open(device_file + ".tmp", "w") as out:
        out.write(os.ttyname(slave))
    os.rename(device_file + ".tmp", device_file)
    os.close(slave)  # so that the dialer's close reaches the modem as a hang-up

    online = False
    command = b""
    end = time.monotonic() + seconds
    with open(log_file, "ab", buffering=0) as log:
        while time.monotonic() < end:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                got = os.read(master, 1024)
            except OSError:  # nobody has the line open: hung up
                online = False
                command = b""
                time.sleep(0.05)
                continue
            log.write(got)
            os.write(master, got)  # modem and board both echo
            if online:
                continue
            for byte in got:
                if byte != 13:
                    command += bytes([byte])
                    continue
                if command == b"ATZ":
                    os.write(master, b"\r\nOK\r\n")
                elif command.startswith(b"ATD"):
                    os.write(master, b"\r\nCONNECT 2400\r\n" + BANNER)
                    online = True
                command = b""
    os.close(master)


if __name__ == "__main__":
    main()
