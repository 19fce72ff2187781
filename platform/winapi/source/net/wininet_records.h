// The records behind HINTERNET handles and the libcurl transfer of a request.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include <winapi/winapi_wininet.h>

namespace winapi {

enum class InternetKind { Session, Connection, Request };

// A record lives while its handle is open or a call or a child record uses it. Closing marks it,
// so that the transfers beneath it stop at their next turn.
struct InternetRecord {
  explicit InternetRecord(InternetKind kind, InternetRecord* parent);
  virtual ~InternetRecord();
  bool Closed() const;  // this record or one above it

  InternetKind kind;
  InternetRecord* parent;
  std::atomic<int> references{1};
  std::atomic<bool> closed{false};
};

struct InternetSession : InternetRecord {
  InternetSession() : InternetRecord(InternetKind::Session, nullptr) {}
  std::string agent;
};

struct InternetConnection : InternetRecord {
  explicit InternetConnection(InternetSession* session) : InternetRecord(InternetKind::Connection, session) {}
  std::string host;
  INTERNET_PORT port = 0;
  std::atomic<DWORD> connectTimeout{0};
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct InternetRequest : InternetRecord {
  explicit InternetRequest(InternetConnection* connection);
  ~InternetRequest() override;
  InternetConnection* Connection() const { return static_cast<InternetConnection*>(parent); }

  std::string verb;
  std::string url;
  std::string referrer;
  DWORD flags = 0;
  HeaderList requestHeaders;

  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* curlHeaders = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  bool started = false;
  bool done = false;
  CURLcode result = CURLE_OK;

  // The response of the latest hop; complete once a final (not followed) response's headers ended.
  int statusCode = 0;
  HeaderList responseHeaders;
  bool headersComplete = false;

  // Body bytes received but not yet read; receiving pauses while it holds 64 KB.
  std::string body;
  size_t bodyRead = 0;
  bool receivePaused = false;

  // Upload bytes written but not yet sent; the read callback pauses while it is empty.
  std::string upload;
  size_t uploadSent = 0;
  bool uploadEnded = false;
  bool sendPaused = false;
  bool uploadWanted = false;  // libcurl asked for bytes that were not there yet
  bool streamed = false;      // the body comes through InternetWriteFile
};

// Takes a reference to a handle of the kind (null and error 6 or 12018 when it is not one); the
// caller releases it when its call returns.
InternetRecord* Acquire(HINTERNET handle, InternetKind kind);
void Release(InternetRecord* record);

// Starts the transfer of a prepared request.
bool StartTransfer(InternetRequest& request, const void* body, size_t bodyLength, bool streamedBody);
// Runs the transfer until done() holds, it ends, or a handle above is closed. False, with the
// error set, when it failed or was cancelled.
template <class Done>
bool RunTransfer(InternetRequest& request, Done done);
// One turn of libcurl's work; false once the transfer ended (done) or was cancelled.
bool PerformTransfer(InternetRequest& request);
// Waits until a socket of the transfer is ready, at most one short turn.
void WaitForTransfer(InternetRequest& request);
// Tells libcurl which directions stay paused.
void UpdatePause(InternetRequest& request);
// The error of a failed transfer (set as the thread's error), and FALSE.
BOOL FailTransfer(InternetRequest& request);

template <class Done>
bool RunTransfer(InternetRequest& request, Done done) {
  while (!done() && PerformTransfer(request) && !done()) WaitForTransfer(request);
  return !request.done || request.result == CURLE_OK || FailTransfer(request);
}

// The text for a WinInet error code: the thread's last libcurl text when the code matches it,
// else libcurl's text for the kind of failure. False for other codes.
bool WinInetErrorText(DWORD error, std::string& text);

}  // namespace winapi
