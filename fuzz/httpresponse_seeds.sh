#!/bin/bash
# Seeds for fuzz_httpresponse: whole responses, status line, headers and body.
set -e
cd "$1"
printf 'HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello' > length.txt
printf 'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n' > chunked.txt
printf 'HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n' > missing.txt
printf 'HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n' > redirect.txt
printf 'HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nshort' > cut.txt
printf 'HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n\x00\x01\x02body' > close_ended.txt
