#!/usr/bin/env python3
"""A raw-protocol client of the multiplayer tests: joins the host on 127.0.0.1:PORT as "raw",
records the handshake's bytes, sends one new variable and a user message with a forged
from-ID, then reads until a variable change and a user message have come (for 60 s at most)
and for GRACE seconds more, and prints one JSON object with what it saw."""
import json
import socket
import struct
import sys
import time

port, grace = int(sys.argv[1]), float(sys.argv[2])
s = socket.create_connection(("127.0.0.1", port), timeout=30)
raw = bytearray()


def take(n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    raw.extend(data)
    return data


def u32():
    return struct.unpack("<I", take(4))[0]


def text():
    return take(u32()).decode("utf-8", "replace")


name = b"raw"
s.sendall(struct.pack("<I", len(name)) + name)
accepted, own = u32(), u32()
clients = []
for _ in range(u32()):
    cid, cname, variables = u32(), text(), []
    for _ in range(u32()):
        vname, vtype, mode = text(), u32(), u32()
        value = struct.unpack("<f" if vtype else "<i", take(4))[0]
        variables.append([vname, vtype, mode, value])
    clients.append([cid, cname, variables])
handshake = raw.hex()

var = b"speed"
s.sendall(struct.pack("<II", 2, 1) + struct.pack("<I", len(var)) + var + struct.pack("<IIf", 0, 1, 2.5)
          + struct.pack("<IIII", 5, 99, 0, 3) + b"abc")


def parse(raw):
    """What arrived, split into codes; pings are answered by nothing (the test only reads them)."""
    events, pos = [], 0

    def get(fmt):
        nonlocal pos
        value = struct.unpack_from(fmt, raw, pos)
        pos += struct.calcsize(fmt)
        return value[0]

    try:
        while pos < len(raw):
            code = get("<I")
            if code == 0:
                n = get("<I")
                events.append({"code": 0, "table": [[get("<I"), get("<f")] for _ in range(n)]})
            elif code == 1:
                cid = get("<I")
                n = get("<I")
                events.append({"code": 1, "id": cid, "name": raw[pos:pos + n].decode()})
                pos += n
            elif code == 3:
                owner, n = get("<I"), get("<I")
                events.append({"code": 3, "owner": owner, "entries": [[get("<I"), get("<i")] for _ in range(n)]})
            elif code == 5:
                sender, size = get("<I"), get("<I")
                if pos + size > len(raw):
                    raise struct.error
                events.append({"code": 5, "from": sender, "data": raw[pos:pos + size].hex()})
                pos += size
            else:
                events.append({"code": code, "rest": raw[pos:].hex()})
                break
    except struct.error:
        events.append({"truncated": True})
    return events


raw.clear()
s.settimeout(0.05)
end = time.monotonic() + 60
waiting = True
while time.monotonic() < end:
    try:
        chunk = s.recv(65536)
        if not chunk:
            break
        raw.extend(chunk)
    except socket.timeout:
        continue
    codes = {event.get("code") for event in parse(raw)}
    if waiting and {3, 5} <= codes:
        waiting = False
        end = time.monotonic() + grace

print(json.dumps({"accepted": accepted, "id": own, "clients": clients, "handshake": handshake,
                  "events": parse(raw)}))
