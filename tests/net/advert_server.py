"""The ad server of the advert tests, answered from inside the recording server.

  /simpleM2M/clientRequestAd?aid=REPLY...   200 text/html, the body base64url-decoded from the
                                            app identifier; the request head is appended to
                                            FOLDER/advert_requests
  /banner?w=W&h=H&type=T&body=B             200 with Content-Type T (default image/png) and a
                                            W x H PNG; body "truncated" cuts it in half, "corrupt"
                                            spoils its pixel data
"""
import base64
import os
import struct
import urllib.parse
import zlib


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    row = b"\x00" + b"\x20\x80\xe0\xff" * width
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    pixels = zlib.compress(row * height)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def banner(query):
    width, height = int(query.get("w", ["320"])[0]), int(query.get("h", ["50"])[0])
    data = png(width, height)
    body = query.get("body", ["png"])[0]
    if body == "truncated":
        data = data[: len(data) // 2]
    elif body == "corrupt":
        start = data.index(b"IDAT") + 6
        data = data[:start] + bytes(b ^ 0x5A for b in data[start : start + 16]) + data[start + 16 :]
    return ["Content-Type: " + query.get("type", ["image/png"])[0]], data


def answer(path, head, folder):
    """The status, extra headers and body for an advert path, or None for other paths."""
    route, _, query = path.partition("?")
    query = urllib.parse.parse_qs(query)
    if route == "/simpleM2M/clientRequestAd":
        with open(os.path.join(folder, "advert_requests"), "ab") as log:
            log.write(head)
        reply = query.get("aid", [""])[0]
        return 200, ["Content-Type: text/html"], base64.urlsafe_b64decode(reply + "=" * (-len(reply) % 4))
    if route == "/banner":
        extra, data = banner(query)
        return 200, extra, data
    return None
