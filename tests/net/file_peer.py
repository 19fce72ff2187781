#!/usr/bin/env python3
"""A file-transfer peer for the tests, speaking the protocol with plain sockets.

send PORT OFFER: listens on 127.0.0.1:PORT, offers the files of the JSON list OFFER (each
  {"name", "size", "time", and optionally "data" (text sent as the bytes), "as" (the name sent
  with the bytes), "extra" (bytes sent beyond the size, with the size raised to match)}), then
  sends what is asked for and prints the wanted indices as JSON.
receive PORT WANT: connects to 127.0.0.1:PORT, reads the offer, asks for the JSON list WANT
  of indices and prints the offer and the files that came, as JSON."""
import json
import socket
import struct
import sys


def recv_exact(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def u32(s):
    return struct.unpack("<I", recv_exact(s, 4))[0]


def string(value):
    data = value.encode()
    return struct.pack("<I", len(data)) + data


mode, port, arg = sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3])
if mode == "send":
    listening = socket.socket()
    listening.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listening.bind(("127.0.0.1", port))
    listening.listen(1)
    print("listening", flush=True)
    s, _ = listening.accept()
    s.settimeout(10)
    offer = struct.pack("<I", len(arg))
    for i, entry in enumerate(arg):
        offer += struct.pack("<I", i) + string(entry["name"]) + struct.pack("<Ii", entry["size"], entry["time"])
    s.sendall(offer)
    wanted = [u32(s) for _ in range(u32(s))]
    print(json.dumps(wanted), flush=True)
    try:
        for index in wanted:
            entry = arg[index]
            data = entry.get("data", "x" * entry["size"]).encode() + entry.get("extra", "").encode()
            s.sendall(string(entry.get("as", entry["name"])) + struct.pack("<I", len(data)) + data)
        s.shutdown(socket.SHUT_WR)
        s.recv(1)
    except OSError:
        pass  # the receiver may end the connection early
else:
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    offer = []
    for _ in range(u32(s)):
        index = u32(s)
        name = recv_exact(s, u32(s)).decode()
        size, time = struct.unpack("<Ii", recv_exact(s, 8))
        offer.append([index, name, size])
    s.sendall(struct.pack("<I", len(arg)) + b"".join(struct.pack("<I", i) for i in arg))
    files = []
    for _ in arg:
        name = recv_exact(s, u32(s)).decode()
        files.append([name, recv_exact(s, u32(s)).decode()])
    print(json.dumps({"offer": offer, "files": files}), flush=True)
