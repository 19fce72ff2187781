#!/usr/bin/python3
"""The HTTP peer of the net tests: answers by path and echoes what it received, byte for byte.

  /echo...          200, the raw request (request line, headers, blank line, body) as the body
  /body...          200, the request body alone
  /status/N         status N with the body "status N"
  /nolength/N       200 with N bytes of "x" and no Content-Length (the connection closes)
  /slow/MS          waits MS milliseconds, then 200 "slow"
  /redirect/HOST    302 to http://HOST/echo
  /loop/N           302 to /loop/N+1
  /longtype         200 with a 300-character Content-Type
  /claim            200 claiming a Content-Length of 4,000,000,000 and sending 1 byte
  /form             parses a multipart body and answers name=value lines (a file part: name=size
                    and filename=name)
  the ad server's paths (advert_server.py)
Usage: recording_server.py ADDRESS PORT READY_FILE
"""
import io
import os
import socket
import socketserver
import sys
import time

import multipart

import advert_server


def read_request(stream):
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        byte = stream.read(1)
        if not byte:
            return None, None, None
        head += byte
    lines = head[:-4].split(b"\r\n")
    headers = [line.split(b":", 1) for line in lines[1:]]
    headers = {k.strip().lower(): v.strip() for k, v in headers}
    body = b""
    if b"content-length" in headers:
        body = stream.read(int(headers[b"content-length"]))
    elif headers.get(b"transfer-encoding", b"").lower() == b"chunked":
        while True:
            size = int(stream.readline().strip(), 16)
            chunk = stream.read(size + 2)
            if size == 0:
                break
            body += chunk[:-2]
    return head, headers, body


def form_answer(headers, body):
    lines = []

    def on_field(field):
        lines.append(b"%s=%s" % (field.field_name, field.value))

    def on_file(part):
        part.file_object.seek(0)
        lines.append(b"%s=%d" % (part.field_name, len(part.file_object.read())))
        lines.append(b"filename=" + part.file_name)

    form_headers = {"Content-Type": headers[b"content-type"], "Content-Length": str(len(body))}
    multipart.parse_form(form_headers, io.BytesIO(body), on_field, on_file)
    return b"\n".join(lines)


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        head, headers, body = read_request(self.rfile)
        if head is None:
            return
        path = head.split(b" ")[1].decode()
        status, extra, payload, length = 200, [], b"", True
        if path.startswith("/echo"):
            payload = head + body
        elif path.startswith("/body"):
            payload = body
        elif path.startswith("/status/"):
            status = int(path[8:])
            payload = b"status %d" % status
        elif path.startswith("/nolength/"):
            payload, length = b"x" * int(path[10:]), False
        elif path.startswith("/slow/"):
            time.sleep(int(path[6:]) / 1000)
            payload = b"slow"
        elif path.startswith("/redirect/"):
            status, extra = 302, ["Location: http://%s/echo" % path[10:]]
        elif path.startswith("/loop/"):
            status, extra = 302, ["Location: /loop/%d" % (int(path[6:]) + 1)]
        elif path.startswith("/longtype"):
            extra, payload = ["Content-Type: text/" + "p" * 295], b"long"
        elif path.startswith("/claim"):
            extra, payload, length = ["Content-Length: 4000000000"], b"x", False
        elif path.startswith("/form"):
            payload = form_answer(headers, body)
        elif advert := advert_server.answer(path, head, os.path.dirname(sys.argv[3])):
            status, extra, payload = advert
        else:
            status, payload = 404, b"not found"
        reply = ["HTTP/1.1 %d X" % status, "Connection: close"] + extra
        if length:
            reply.append("Content-Length: %d" % len(payload))
        self.wfile.write(("\r\n".join(reply) + "\r\n\r\n").encode() + payload)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    server = Server((sys.argv[1], int(sys.argv[2])), Handler)
    open(sys.argv[3], "w").close()
    server.serve_forever()


if __name__ == "__main__":
    main()
