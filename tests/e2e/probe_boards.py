#!/usr/bin/env python3
"""Loopback boards and a stand-in name server for the probe's end-to-end test and benchmark.

Usage: probe_boards.py READY_FILE LOG_FILE [SECONDS [COUNT MAP_FILE [silent]]]

Listens on 127.0.0.1 at free ports and writes them to READY_FILE as shell assignments:
  telnet_port   offers telnet options, then greets: "Welcome to the Loopback Board"
  ssh_port      sends its version line "SSH-2.0-LoopbackSSH_1.0"
  silent_port   takes the connection and says nothing
  refused_port  a port where nothing listens
  dns_port      a name server (UDP): NAME.test is 127.0.0.1, except gone*.test, which is no
                host, and mute*.test, which it never answers; any other name is no host
With COUNT, MAP_FILE gets a dialing map of COUNT boards, the six kinds in turn (or, with
"silent", only boards that say nothing), each at a name of its own. Every query the name server heard goes to LOG_FILE. Ends after SECONDS (120).
"""
import asyncio
import socket
import struct
import sys

TELNET_GREETING = (bytes([255, 253, 24, 255, 251, 1]) + b"\x1b[2J\x1b[1;1H\r\n"
                   + b"Welcome to the Loopback Board\r\nlogin: ")
SSH_GREETING = b"SSH-2.0-LoopbackSSH_1.0\r\n"


def free_refused_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def parse_name(packet, at):
    labels = []
    while at < len(packet) and packet[at] != 0:
        length = packet[at]
        labels.append(packet[at + 1:at + 1 + length].decode("ascii", "replace"))
        at += 1 + length
    return ".".join(labels).lower(), at + 1


class NameServer(asyncio.DatagramProtocol):
    def __init__(self, log):
        self.log = log

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        if len(data) < 12:
            return
        ident, _flags, qdcount = struct.unpack("!HHH", data[:6])
        if qdcount != 1:
            return
        name, end = parse_name(data, 12)
        if end + 4 > len(data):
            return
        qtype = struct.unpack("!H", data[end:end + 2])[0]
        question = data[12:end + 4]
        self.log.write(f"query {name} {qtype}\n")
        self.log.flush()
        first = name.split(".")[0]
        if name.endswith(".test") and first.startswith("mute"):
            return
        known = name.endswith(".test") and not first.startswith("gone")
        rcode = 0 if known else 3
        answers = b""
        if known and qtype == 1:
            answers = (b"\xc0\x0c" + struct.pack("!HHIH", 1, 1, 60, 4)
                       + socket.inet_aton("127.0.0.1"))
        header = struct.pack("!HHHHHH", ident, 0x8180 | rcode, 1, 1 if answers else 0, 0, 0)
        self.transport.sendto(header + question + answers, addr)


async def board(greeting, reader, writer):
    try:
        if greeting:
            writer.write(greeting)
            await writer.drain()
        await asyncio.wait_for(reader.read(), 30)
    except (asyncio.TimeoutError, ConnectionError):
        pass
    finally:
        writer.close()


def write_map(path, count, ports, silent_only):
    kinds = [
        lambda i: f"b{i:04d}.test:{ports['telnet_port']}",
        lambda i: f"b{i:04d}.test:{ports['ssh_port']} ssh",
        lambda i: f"b{i:04d}.test:{ports['refused_port']}",
        lambda i: f"b{i:04d}.test:{ports['silent_port']}",
        lambda i: f"gone{i:04d}.test:23",
        lambda i: f"mute{i:04d}.test:23",
    ]
    if silent_only:
        kinds = [kinds[3]]
    with open(path, "w") as out:
        for i in range(count):
            out.write(f"1-800-{i // 10000:03d}-{i % 10000:04d} {kinds[i % len(kinds)](i)}\r\n")


async def main():
    ready, log_path = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120
    log = open(log_path, "a")
    loop = asyncio.get_running_loop()
    ports = {}
    servers = []
    for name, greeting in (("telnet_port", TELNET_GREETING), ("ssh_port", SSH_GREETING),
                           ("silent_port", None)):
        server = await asyncio.start_server(lambda r, w, g=greeting: board(g, r, w),
                                            "127.0.0.1", 0, backlog=1024)
        servers.append(server)
        ports[name] = server.sockets[0].getsockname()[1]
    ports["refused_port"] = free_refused_port()
    transport, _ = await loop.create_datagram_endpoint(lambda: NameServer(log),
                                                       local_addr=("127.0.0.1", 0))
    ports["dns_port"] = transport.get_extra_info("sockname")[1]
    if len(sys.argv) > 5:
        write_map(sys.argv[5], int(sys.argv[4]), ports, sys.argv[6:] == ["silent"])
    with open(ready + ".part", "w") as out:
        for name, port in ports.items():
            out.write(f"{name}={port}\n")
    import os
    os.rename(ready + ".part", ready)
    await asyncio.sleep(seconds)


asyncio.run(main())
