// The platform side of HTTP connections: connecting, and the request and upload workers over
// WinInet.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zyr.h"
#include "core/apperrors.h"
#include "core/textbuilder.h"
#include "files/cfile.h"
#include "network/chttpconnection.h"
#include "network/httpformdata.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Opened by the first connect and kept until the process ends; connections are made from the
// command thread only.
HINTERNET internetHandle = nullptr;

// A body of known length is reserved up front only up to this; beyond it the buffer grows as
// bytes arrive, so a server's claim cannot make the engine allocate what it never sends.
constexpr uint32_t kMaxReservedBody = 1u << 20;

// Together the flags replace a header of the same name, or add it when there is none, so the order
// of the calls decides which value is sent.
constexpr DWORD kAddHeader = HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE;

// A length of -1 makes WinInet measure the line up to its terminator.
void AddHeaderLine(HINTERNET request, const char* line) { HttpAddRequestHeadersA(request, line, DWORD(-1), kAddHeader); }

void WarnSendFailure() {
  // The code is read before anything else, since later calls may replace the thread's last error.
  const DWORD error = winapi::GetLastError();
  char message[512];
  int length = std::snprintf(message, sizeof message, "Failed to send request with error %u", error);
  char* text = nullptr;
  // WinInet keeps the texts of its own codes in its DLL, not in the system's table: 12029 is
  // looked up in the module, 5 in the system.
  const bool fromWinInet = error >= 12001 && error <= 12173;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER |
                      (fromWinInet ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS);
  HMODULE module = fromWinInet ? LoadLibraryA("wininet.dll") : nullptr;
  if (FormatMessageA(flags, module, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr) && text)
    std::snprintf(message + length, sizeof message - size_t(length), ": %s", text);
  // FormatMessageA allocated the text, so it is freed here; when it found none the pointer is
  // still null, which LocalFree accepts.
  LocalFree(text);
  Warning(message);
}

// The format must hold exactly one %d, and the call must directly follow the one that failed, or
// another error code may be reported.
void WarnWithCode(const char* format) {
  char message[128];
  std::snprintf(message, sizeof message, format, int(winapi::GetLastError()));
  Warning(message);
}

}  // namespace

bool cHTTPConnection::Connect(const char* host, int secure, const char* user, const char* password) {
  if (!host) return false;
  if (IsBusy("Cannot make a new HTTP connection whilst an async request or download is still in progress, wait for "
             "GetHTTPResponseReady() or GetHTTPFileComplete() to return 1"))
    return false;
  if (!internetHandle) internetHandle = InternetOpenA("InternetConnection", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!internetHandle) {
    Warning("Failed to initialise internet handler");
    return false;
  }
  // The login is stored before the test for reuse, so connecting again to the same host can change
  // it without opening a new connection.
  m_sUser.SetStr(user ? user : "");
  m_sPassword.SetStr(password ? password : "");
  if (m_hConnection) {
    // Reuse needs the same host and the very same secure value; going from 1 to 2 closes and
    // reopens, though both use the HTTPS port.
    if (m_szHost && std::strcmp(m_szHost, host) == 0 && m_iSecure == secure) return true;
    Close();
  }
  m_iSecure = secure;
  const INTERNET_PORT port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  // No login is given here, because AddAuthorizationHeader puts it into each request instead.
  m_hConnection = InternetConnectA(internetHandle, host, port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!m_hConnection) {
    ZYRString message("Failed to connect to connect to ");
    message.Append(host);
    Warning(message.GetStr());
    return false;
  }
  DWORD timeout = m_iTimeout;
  InternetSetOptionA(m_hConnection, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
  const size_t bytes = std::strlen(host) + 1;
  m_szHost = new char[bytes];
  std::memcpy(m_szHost, host, bytes);
  m_bConnected = true;
  return true;
}

// Asks the worker to end without waiting for it. The flag drops before the handle is closed, and
// the workers test it between their steps. m_hConnection keeps its value, since a worker may still
// be about to read it; Close clears it.
void cHTTPConnection::Stop() {
  ZYRThread::Stop();
  m_bConnected = false;
  // A second close of the same handle is refused by the layer, so Stop may run more than once.
  if (m_hConnection) InternetCloseHandle(m_hConnection);
}

// The join must stand between Stop and the clearing, because a running worker still reads
// m_hConnection in OpenRequest. Afterwards the host is null, so Connect can store a new copy.
void cHTTPConnection::Close() {
  Stop();
  if (IsRunning()) Join();
  m_hConnection = nullptr;
  delete[] m_szHost;
  m_szHost = nullptr;
}

// Prepares a request for m_sServerFile but sends nothing, so headers can still be added. The
// caller closes the returned handle; null means that the warning has already been given.
HINTERNET cHTTPConnection::OpenRequest(const char* verb, const char* referrer) {
  // Any secure value speaks TLS on port 443; the name check alone is waived in mode 0.
  DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE;
  if (m_iSecure) flags |= INTERNET_FLAG_SECURE;
  if (m_iVerifyMode == 0) flags |= INTERNET_FLAG_IGNORE_CERT_CN_INVALID;
  HINTERNET request = HttpOpenRequestA(m_hConnection, verb, m_sServerFile.GetStr(), "HTTP/1.1", referrer, nullptr, flags, 0);
  if (!request) Warning("Failed to open HTTP request");
  return request;
}

// One of the two parts is enough for a header: user "ann" with no password is encoded as "ann:".
void cHTTPConnection::AddAuthorizationHeader(HINTERNET request) {
  if (!m_sUser.GetLength() && !m_sPassword.GetLength()) return;
  ZYRString credentials(m_sUser);
  credentials.Append(":");
  credentials.Append(m_sPassword);
  char* encoded = StringToBase64(credentials.GetStr());
  ZYRString line("Authorization: Basic ");
  line.Append(encoded);
  DeleteString(encoded);
  AddHeaderLine(request, line.GetStr());
}

void cHTTPConnection::AddListHeaders(HINTERNET request) {
  for (cHTTPHeader* header = m_cHeaders.GetFirst(); header; header = m_cHeaders.GetNext()) {
    ZYRString line(header->name);
    line.Append(": ");
    line.Append(header->value);
    AddHeaderLine(request, line.GetStr());
  }
}

// Stores the status and content type, then reads the body to its end. With a download file the
// bytes go there and none are added to the returned text. Null means that a read failed or the
// connection was stopped, and the part already collected is dropped.
char* cHTTPConnection::ReadResponse(HINTERNET request, cFile* download) {
  DWORD value = 0;
  DWORD length = sizeof value;
  if (m_bConnected && HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr))
    m_iStatusCode = int(value);
  DWORD contentLength = 0;
  // The query overwrites length with the size it returned, so it is set again before each one. A
  // content length of 0 stands for unknown, and progress then stays put until the body is
  // complete.
  length = sizeof contentLength;
  if (!m_bConnected ||
      !HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &contentLength, &length, nullptr))
    contentLength = 0;
  // The type is cut to the field's size rather than lost when it is longer.
  char type[1024] = {};
  length = sizeof type;
  m_szContentType[0] = 0;
  if (m_bConnected && HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, type, &length, nullptr)) {
    std::strncpy(m_szContentType, type, kContentTypeBytes - 1);
    m_szContentType[kContentTypeBytes - 1] = 0;
  }

  // A claimed length of 5,000,000 reserves 1,048,577 bytes, one of 1000 reserves 1001. A download
  // needs no more than the single byte.
  TextBuilder body(download ? 1 : std::min(contentLength, kMaxReservedBody) + 1, kBodyPieceBytes, 2);
  char piece[kBodyPieceBytes];
  uint64_t received = 0;
  while (m_bConnected) {
    DWORD read = 0;
    if (!InternetReadFile(request, piece, kBodyPieceBytes, &read)) {
      Warning("Failed to received HTTP response.");
      return nullptr;
    }
    // A successful read of zero bytes is how WinInet marks the end of the body.
    if (read == 0) break;
    if (download) download->WriteData(piece, read);
    else body.Add(piece, read);
    received += read;
    if (contentLength) m_fProgress = float(double(received) * 100.0 / contentLength);
  }
  // Stop also ends the loop, so the flag is tested again to keep a cut-off body from being
  // returned as a whole one.
  if (!m_bConnected) return nullptr;
  m_fProgress = 100;
  return body.Release();
}

// Sends a POST when there is post data and a GET otherwise, then passes on what ReadResponse
// returns. Each failure gives null, and all but an empty server file name also give a warning.
char* cHTTPConnection::RequestWorker() {
  m_fProgress = 0;
  m_iStatusCode = 0;
  if (!m_sServerFile.GetLength()) return nullptr;
  if (!m_bConnected) {
    Warning("Cannot send HTTP request as no host is set, or Close() has been called");
    return nullptr;
  }
  cFile download;
  // The local file is opened before the request, so a path that cannot be written costs no
  // traffic.
  if (m_bDownloadMode && !download.OpenToWrite(m_sLocalFile.GetStr())) {
    Warning("Cannot download file, failed to open local file for writing.");
    return nullptr;
  }
  const bool post = m_sPostData.GetLength() > 0;
  HINTERNET request = OpenRequest(post ? "POST" : "GET", nullptr);
  if (!request) return nullptr;
  char* response = nullptr;
  if (m_bConnected) {
    // The list comes last, so a header set by the program replaces the login or form type added
    // before it.
    AddAuthorizationHeader(request);
    if (post) AddHeaderLine(request, "Content-Type: application/x-www-form-urlencoded");
    AddListHeaders(request);
    void* body = post ? const_cast<char*>(m_sPostData.GetStr()) : nullptr;
    if (!HttpSendRequestA(request, nullptr, 0, body, post ? m_sPostData.GetNumBytes() : 0))
      WarnSendFailure();
    else
      response = ReadResponse(request, m_bDownloadMode ? &download : nullptr);
  }
  download.Close();
  InternetCloseHandle(request);
  return response;
}

// Checks everything that can fail locally, opens the file and works out the total size before a
// request is made. SendUpload then does the transfer, while the request handle stays owned, and is
// closed, here.
char* cHTTPConnection::UploadWorker() {
  m_fProgress = 0;
  m_iStatusCode = 0;
  if (!m_sServerFile.GetLength()) return nullptr;
  if (!m_bConnected) {
    Warning("Cannot send HTTP file as no host is set, or Close() has been called");
    return nullptr;
  }
  if (!m_sUploadFile.GetLength()) {
    Warning("Cannot send HTTP file as no upload file name has been set");
    return nullptr;
  }
  cFile file;
  if (!file.OpenToRead(m_sUploadFile.GetStr())) {
    Warning("Cannot send HTTP file, failed to open file for reading");
    return nullptr;
  }
  TextBuilder prefix(1024, 1024, 2);
  BuildUploadPrefix(m_sPostData.GetStr(), UploadFileName(m_sUploadFile), prefix);
  const uint32_t closingBytes = uint32_t(std::strlen(kUploadClosing));
  // The server is told this sum, so it must count exactly the three parts SendUpload writes: a
  // prefix of 300, a file of 5000 and a closing of 40 give 5340.
  const uint64_t contentLength = uint64_t(prefix.Length()) + file.GetSize() + closingBytes;

  HINTERNET request = OpenRequest("POST", "The Agent");
  if (!request) return nullptr;
  char* response = nullptr;
  if (m_bConnected) response = SendUpload(request, file, prefix, contentLength);
  file.Close();
  InternetCloseHandle(request);
  return response;
}

// Sends the headers first, then the body in pieces, so the file is never held in memory as a
// whole. HttpEndRequestA has to follow the last piece before the response can be read.
char* cHTTPConnection::SendUpload(HINTERNET request, cFile& file, const TextBuilder& prefix, uint64_t contentLength) {
  char line[128];
  std::snprintf(line, sizeof line, "Content-Length: %llu", static_cast<unsigned long long>(contentLength));
  AddHeaderLine(request, line);
  AddAuthorizationHeader(request);
  AddListHeaders(request);
  ZYRString type("Content-Type: multipart/form-data; boundary=");
  type.Append(kUploadBoundary);
  // Added after the list, so that no listed header can replace the boundary, which must match the
  // one in the body.
  AddHeaderLine(request, type.GetStr());

  if (!HttpSendRequestExA(request, nullptr, nullptr, 0, 0)) {
    WarnSendFailure();
    return nullptr;
  }
  DWORD written = 0;
  if (!InternetWriteFile(request, prefix.Data(), prefix.Length(), &written)) {
    WarnWithCode("Failed to send initial data: %d");
    return nullptr;
  }
  uint64_t sent = written;
  char piece[kBodyPieceBytes];
  while (!file.IsEOF() && !IsStopRequested()) {
    const int read = file.ReadData(piece, kBodyPieceBytes);
    if (read <= 0) break;
    if (!InternetWriteFile(request, piece, DWORD(read), &written)) {
      WarnWithCode("Failed to send file data: %d");
      return nullptr;
    }
    sent += written;
    m_fProgress = float(double(sent) * 100.0 / double(contentLength));
  }
  file.Close();
  // A stop leaves the loop just as the end of the file does; without this test the closing part
  // would complete a shortened upload.
  if (IsStopRequested()) {
    Warning("Could not upload file, upload aborted by user");
    return nullptr;
  }
  if (!InternetWriteFile(request, kUploadClosing, DWORD(std::strlen(kUploadClosing)), &written)) {
    WarnWithCode("Failed to send final data: %d");
    return nullptr;
  }
  if (!HttpEndRequestA(request, nullptr, 0, 0)) {
    WarnWithCode("Failed to close request: %d");
    return nullptr;
  }
  // The body is out but the answer is still to come, so progress stays short of 100 until
  // ReadResponse finishes.
  m_fProgress = 99.9f;
  return m_bConnected ? ReadResponse(request, nullptr) : nullptr;
}

}  // namespace zyr
