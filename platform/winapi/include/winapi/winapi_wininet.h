// wininet: the connection state, and HTTP and HTTPS requests (A calls).
#pragma once

#include "winapi_types.h"

namespace winapi {

inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;

// TRUE, with INTERNET_CONNECTION_LAN, while a network interface other than the loopback is up
// and running; FALSE with flags 0 otherwise. reserved must be 0.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

// Handles: a session (InternetOpenA), a connection to one host and port (InternetConnectA) and a
// request on it (HttpOpenRequestA). Closing a handle from another thread makes the call running
// on it fail with ERROR_INTERNET_OPERATION_CANCELLED; the record is freed when that call returns.
struct InternetRecord;
using HINTERNET = InternetRecord*;
using INTERNET_PORT = WORD;
using DWORD_PTR = uintptr_t;
struct INTERNET_BUFFERSA;

inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
inline constexpr DWORD INTERNET_SERVICE_HTTP = 3;
inline constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;

inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr DWORD INTERNET_FLAG_IGNORE_CERT_CN_INVALID = 0x00001000;

inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

inline constexpr DWORD HTTP_QUERY_CONTENT_TYPE = 1;
inline constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
inline constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12030;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
inline constexpr DWORD ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
inline constexpr DWORD ERROR_INTERNET_SEC_INVALID_CERT = 12045;
inline constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;
inline constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

// The agent names the User-Agent of every request; proxies come from the environment.
HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags);
// Only INTERNET_SERVICE_HTTP. Nothing is contacted until a request is sent.
HINTERNET InternetConnectA(HINTERNET session, LPCSTR server, INTERNET_PORT port, LPCSTR user, LPCSTR password,
                           DWORD service, DWORD flags, DWORD_PTR context);
// Only INTERNET_OPTION_CONNECT_TIMEOUT (a DWORD of milliseconds) on a connection.
BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD length);
BOOL InternetCloseHandle(HINTERNET handle);

// INTERNET_FLAG_SECURE speaks TLS; the server's certificate chain is always verified, and
// INTERNET_FLAG_IGNORE_CERT_CN_INVALID skips only the host-name check. At most 10 http or https
// redirects are followed; credentials in headers are not sent to another host.
HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR object, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context);
// "Name: value" lines (CR LF apart; length -1 for a zero-terminated text). With
// HTTP_ADDREQ_FLAG_REPLACE a header of the same name (any case) is replaced; one per name.
BOOL HttpAddRequestHeadersA(HINTERNET request, LPCSTR headers, DWORD length, DWORD modifiers);
// Sends the request with the optional body and returns once the final response's headers are in.
BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, void* optional, DWORD optionalLength);
// The body follows through InternetWriteFile and ends with HttpEndRequestA; a Content-Length
// header sizes it (else it is sent chunked). InternetWriteFile returns once less than 64 KB wait
// to be sent; HttpEndRequestA sends the rest and returns once the response's headers are in.
BOOL HttpSendRequestExA(HINTERNET request, INTERNET_BUFFERSA* buffersIn, INTERNET_BUFFERSA* buffersOut,
                        DWORD flags, DWORD_PTR context);
BOOL InternetWriteFile(HINTERNET request, const void* buffer, DWORD length, DWORD* written);
BOOL HttpEndRequestA(HINTERNET request, INTERNET_BUFFERSA* buffersOut, DWORD flags, DWORD_PTR context);
// STATUS_CODE and CONTENT_LENGTH (with HTTP_QUERY_FLAG_NUMBER: a DWORD) and CONTENT_TYPE (text;
// ERROR_INSUFFICIENT_BUFFER with the needed length when it does not fit). Absent: 12150.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* length, DWORD* index);
// Up to length bytes of the body; TRUE with 0 bytes read at its end.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD length, DWORD* read);

}  // namespace winapi
