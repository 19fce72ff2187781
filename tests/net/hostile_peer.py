#!/usr/bin/env python3
"""Slow and hostile peers of the network tests, on 127.0.0.1. Each touches the file READY once
its bad behaviour has begun, and gives up after at most 40 s (the HTTP servers after 120 s).

drip-name PORT READY: connects to a multiplayer host, announces a 1,000-byte name and sends it
  one byte every 1.5 s.
drip-body PORT READY: joins a multiplayer host as "drip", then announces a 1,400-byte user
  message and sends its body one byte every 1.5 s.
no-read PORT READY: joins a multiplayer host as "deaf" and never reads again.
drip-host PORT READY: a multiplayer host for one client (the first connection that sends a
  name): answers it with ID 2 and an empty list, then sends a 1,400-byte user message one byte every 1.5 s.
silent-http ADDRESS READY: an HTTP server on ADDRESS:80 that accepts and never answers.
stall-http ADDRESS READY: an HTTP server on ADDRESS:80 that answers with the headers of a
  1,000-byte body and 10 bytes of it, then sends nothing more."""
import pathlib
import socket
import struct
import sys
import time

mode, where, ready = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
GIVE_UP = 120.0 if mode.endswith("-http") else 40.0
start = time.monotonic()


def u32(value):
    return struct.pack("<I", value)


def take(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_u32(s):
    return struct.unpack("<I", take(s, 4))[0]


def join(name):
    """Connects to the host and reads its whole handshake."""
    s = socket.create_connection(("127.0.0.1", int(where)), timeout=10)
    s.sendall(u32(len(name)) + name)
    read_u32(s)  # accepted
    read_u32(s)  # own ID
    for _ in range(read_u32(s)):
        read_u32(s)
        take(s, read_u32(s))
        for _ in range(read_u32(s)):
            take(s, read_u32(s))
            take(s, 12)
    return s


def drip(s, header, size):
    """Sends the header and one more byte, says so, then the rest of size bytes one at a time."""
    s.sendall(header + b"x")
    ready.touch()
    for _ in range(size - 1):
        if time.monotonic() - start > GIVE_UP:
            return
        time.sleep(1.5)
        try:
            s.sendall(b"x")
        except OSError:
            return


def hold():
    """Keeps everything open until the peer gives up."""
    time.sleep(max(0.0, GIVE_UP - (time.monotonic() - start)))


def serve_http(answer):
    listening = socket.socket()
    listening.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listening.bind((where, 80))
    listening.listen(8)
    ready.touch()
    listening.settimeout(1.0)
    held = []
    while time.monotonic() - start < GIVE_UP:
        try:
            connection, _ = listening.accept()
        except socket.timeout:
            continue
        held.append(connection)
        if answer:
            connection.sendall(answer)


if mode == "drip-name":
    s = socket.create_connection(("127.0.0.1", int(where)), timeout=10)
    drip(s, u32(1000), 1000)
elif mode == "drip-body":
    s = join(b"drip")
    drip(s, u32(5) + u32(0) + u32(0) + u32(1400), 1400)
elif mode == "no-read":
    s = join(b"deaf")
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    ready.touch()
    hold()
elif mode == "drip-host":
    listening = socket.socket()
    listening.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listening.bind(("127.0.0.1", int(where)))
    listening.listen(4)
    while True:  # the first connections may be probes that close at once
        s, _ = listening.accept()
        try:
            take(s, read_u32(s))
            break
        except EOFError:
            s.close()
    s.sendall(u32(1) + u32(2) + u32(0))
    drip(s, u32(5) + u32(1) + u32(1400), 1400)
elif mode == "silent-http":
    serve_http(None)
elif mode == "stall-http":
    serve_http(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nContent-Type: text/plain\r\n\r\n" + b"y" * 10)
